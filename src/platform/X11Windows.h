#pragma once

#include <QRect>
#include <QSize>
#include <QRegion>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QWindow;

// Window-manager hints and shapes that Qt has no API for, on X11 (xcb). Every
// function does nothing (or answers "no") when the program does not run on
// X11, so callers need no checks of their own.
namespace X11Windows {

// True when the application runs on Qt's xcb platform.
bool available();

// Turns a not yet shown window into a desktop-level window: window type
// DESKTOP, kept below others, sticky on every workspace, skipping taskbar and
// pager, never focused and transparent for input. Call before show().
void prepareDesktopWindow(QWindow* window);

// Marks a created, not yet mapped panel window as one that stands on every
// workspace and stays out of the taskbar and pager. The states Qt or the
// window already holds are kept.
void preparePanelWindow(QWindow* window);

// Asks again for the above layer of a mapped window that holds
// _NET_WM_STATE_ABOVE. xfwm4 keeps the state but puts the window in the
// normal layer when another window is focused while it maps, and whenever its
// window type is written again (as Qt does when its flags change); taking the
// state away and giving it back puts it above again.
void keepAbove(QWindow* window);

// The region of the window that takes the pointer, in the window's logical
// coordinates; an empty region lets every click pass through. Must be set
// again after the native window is re-created.
void setInputRegion(QWindow* window, const QRegion& region);
// The region of the window that is drawn at all (for servers without a
// compositor, where transparency shows as black). An empty optional removes
// the shape so the whole window is drawn.
void setBoundingRegion(QWindow* window, const std::optional<QRegion>& region);

// True when the window the server would give a press at `at` (logical
// desktop coordinates; stacking and input shapes count) is one of this
// program's, or lies inside one: an icon embedded in a panel's tray as much
// as a top-level window.
bool ownWindowAt(const QPoint& at);

// Keeps a window from ever standing as one that demands attention: some
// window managers mark a window that maps below the focused one so (mutter
// does for every desktop window); the mark is taken back whenever it shows
// up. Call again after the native window is made anew.
void refuseAttention(QWindow* window);
// Gives the keyboard to one of the program's windows as ICCCM lets a client
// do right after a press on it, with the press's server time: no request to
// the window manager, so nothing that its focus-stealing rules could turn
// into a demand for attention.
void takeFocusAfterPress(QWindow* window, unsigned long pressTime);

// The name the window manager gives itself (_NET_WM_NAME of the root's
// _NET_SUPPORTING_WM_CHECK window); empty without one or off X11.
QString windowManagerName();

// True when a compositing manager owns _NET_WM_CM_S<screen>.
bool compositorActive();

// True when another program shows its own desktop window (desktop icons):
// a managed or top-level window of type DESKTOP that is not one of ours.
bool foreignDesktopWindowPresent();
// The ids of those windows.
std::vector<uint32_t> foreignDesktopWindows();

// Another program's desktop window and the names of the program behind it:
// its WM_CLASS instance and class, and its process name when it runs here.
struct DesktopWindowOwner {
    uint32_t window = 0;
    QStringList names;
};
// The foreign desktop windows on the X display `display` (a DISPLAY value),
// asked on a connection of its own; none when it cannot be reached.
std::vector<DesktopWindowOwner> foreignDesktopOwners(const QString& display);

// What the server holds for a window, for checks and tests.
struct WindowInfo {
    QStringList types;   // _NET_WM_WINDOW_TYPE atom names
    QStringList states;  // _NET_WM_STATE atom names
    std::optional<uint32_t> desktop;  // _NET_WM_DESKTOP
    std::optional<bool> acceptsFocus;  // WM_HINTS input field, when set
    std::vector<QRect> inputRects;     // input shape, native pixels, window-relative
    std::vector<QRect> boundingRects;  // bounding shape, native pixels
    std::optional<uint32_t> motifFunctions;    // _MOTIF_WM_HINTS: what the window manager may do
    std::optional<uint32_t> motifDecorations;  // and what it may draw
    std::optional<QSize> minSize, maxSize;     // WM_NORMAL_HINTS, native pixels
    bool urgent = false;                       // WM_HINTS urgency
    std::optional<uint32_t> userTime;          // _NET_WM_USER_TIME (or on its user-time window)
    QRect geometry;                            // native pixels, in the parent
    bool mapped = false;
};

// _MOTIF_WM_HINTS function bits.
inline constexpr uint32_t motifResize = 1u << 1, motifMove = 1u << 2, motifMinimize = 1u << 3,
                          motifMaximize = 1u << 4, motifClose = 1u << 5;
std::optional<WindowInfo> inspect(QWindow* window);

}  // namespace X11Windows
