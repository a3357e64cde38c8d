#pragma once

#include "platform/Screens.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ProcessRunner;

// The picture file meant for one screen (its index in the screen list).
struct ScreenPicture {
    int screenIndex = 0;
    QString path;
};

// What a backend needs from the session. Every part can be replaced, so tests
// run the backends against fakes and private buses instead of a real desktop.
struct DesktopSession {
    // The environment of external programs (gsettings, xfconf-query); also
    // where SWAYSOCK and DISPLAY are read from.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Runs external programs; none: a QProcess runner over `environment`.
    std::shared_ptr<ProcessRunner> runner;
    // The bus Plasma is reached on; none: the session bus.
    std::optional<QDBusConnection> bus;
    // Where backends that hold one picture for all screens write the spanned
    // image they compose (the program's wallpaper folder); empty: the folder
    // of the first picture.
    QString spannedFolder;
};

// How a PNG file becomes the desktop picture of each screen on one kind of
// desktop. Calls run on the main thread and give up at their deadline, so a
// hung desktop service never freezes the program for more than a moment.
class DesktopPicture {
public:
    // The wait of an ordinary call, and the longer one allowed while flushing
    // before sleep or quit.
    static constexpr int briefWaitMs = 2000;
    static constexpr int flushWaitMs = 6000;

    virtual ~DesktopPicture() = default;

    // A short stable name of the backend ("gnome", "kde", "x11-root", ...).
    virtual QString name() const = 0;
    // Whether the desktop holds a separate picture per screen. When it does
    // not, the screens' pictures are shown as one image spanning all screens.
    virtual bool perScreen() const = 0;

    // Makes each picture the desktop picture of its screen. `screens` is the
    // whole current screen list; a backend with one picture for all screens
    // keeps what the other screens show. Returns whether every picture was set.
    virtual bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                     QDeadlineTimer deadline = QDeadlineTimer(briefWaitMs)) = 0;

    // The path of the picture screen `screenIndex` shows: nothing when it shows
    // no picture or the answer is unknown; an empty path when it shows
    // something that is not a file (another program's root pixmap).
    virtual std::optional<QString> current(int screenIndex, const ScreenInfo& screen,
                                           QDeadlineTimer deadline = QDeadlineTimer(briefWaitMs)) = 0;

    // The backend for an XDG_CURRENT_DESKTOP value (colon-separated tokens,
    // case-insensitive, first known token wins). Without a known token: sway
    // when the session has SWAYSOCK, else the desktop whose own program shows
    // a desktop window on the session's DISPLAY (xfdesktop: XFCE, pcmanfm:
    // LXDE, pcmanfm-qt: LXQt, caja: MATE, nemo-desktop: Cinnamon, the GNOME
    // desktop-icons programs: GNOME), else the plain X11 root pixmap.
    static std::unique_ptr<DesktopPicture> forDesktop(const QString& xdgCurrentDesktop, DesktopSession session);
    // The backend of the running session.
    static std::unique_ptr<DesktopPicture> forSession(const QString& spannedFolder);

protected:
    // Puts each picture's path at its screen's entry of `wanted` (one entry
    // per screen); false when a picture names no screen of the list.
    static bool place(const std::vector<ScreenPicture>& pictures, std::vector<QString>& wanted);

    // The one image a desktop with a single picture for all screens is given.
    struct WholePicture {
        QString path;           // the image to show; empty: nothing to show
        QString spannedFolder;  // where `path` was composed, when it is a new spanned image
        bool complete = true;   // every picture named a screen of the list
    };
    // On one screen its picture itself; on several a new spanned image in
    // `spannedFolder` (empty: the first picture's folder) of the new pictures
    // over what the screens show now, taken from `shown`, the image the
    // desktop shows (a spanned image of ours or any other picture), so a
    // partial update keeps the other screens' pictures.
    static WholePicture wholePicture(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                                     const std::optional<QString>& shown, const QString& spannedFolder);
    // Once the desktop took the image (or refused it): older spanned images
    // are removed, or the refused one.
    static void settle(const WholePicture& picture, bool accepted);
    // What screen `screenIndex` shows when the desktop shows `shown`: its part
    // of a spanned image of ours, else the image itself.
    static std::optional<QString> partShown(int screenIndex, const std::optional<QString>& shown);
};
