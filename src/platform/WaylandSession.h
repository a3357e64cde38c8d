#pragma once

#include <QProcessEnvironment>
#include <QString>

// Whether the user's session is a Wayland one (the program itself then runs
// on XWayland).
bool isWaylandSession();

// What the session's compositor does with the program's X11 windows, told
// from the session's signs. Measured: mutter and GNOME Shell keep a
// DESKTOP-type XWayland window behind every other window and an edge panel
// at its place on top; KWin does both too, but Plasma draws a desktop of its
// own that the live windows must not cover; sway (and other wlroots
// compositors) tile or float such windows like applications, weston
// decorates them as normal windows. On X11 every window manager keeps them
// where they ask to be (another program's desktop window is looked at apart).
namespace SessionCompositor {

struct Signs {
    bool wayland = false;
    QString currentDesktop;  // XDG_CURRENT_DESKTOP, tokens separated by ':'
    QString windowManager;   // _NET_WM_NAME of the root's _NET_SUPPORTING_WM_CHECK window
    bool swaySocket = false; // SWAYSOCK is set
    bool hyprland = false;   // HYPRLAND_INSTANCE_SIGNATURE is set
};

enum class Family { x11, mutter, kwin, wlroots, weston, unknown };

struct Rules {
    bool liveWindows = true;  // desktop-level live windows stay behind everything
    bool panel = true;        // the edge panel stands at the screen's edge, on top
    bool operator==(const Rules&) const = default;
};

Family familyOf(const Signs& signs);
Rules rulesFor(const Signs& signs);

// The signs of this session: the environment, and the window manager's name
// on the program's X display (asked each time: the window manager may start
// after the program).
Signs read(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
Rules current();

}  // namespace SessionCompositor
