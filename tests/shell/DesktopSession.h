/*
 * Builds a private desktop step by step, then lets a test drive the program in it and look at the
 * result. The constructor brings up the Xvfb, the window manager, an xcb connection to the display
 * the program will use, and then the program's settings and environment; a step that fails ends it
 * early. A test checks ready(), calls start(), follows the output with logs(), and reads windows
 * back from X properties. Those reads ask the server anew, so slow changes have to be polled for.
 */
#pragma once

// The real program in a desktop session of the test's own: Xvfb with an X11
// window manager (openbox, xfwm4, mutter, KWin), or mutter nested in Xvfb as a
// Wayland compositor with its own XWayland (the program then runs as on a
// GNOME Wayland session). A person's
// clicks go to the Xvfb, so under mutter they take the compositor's own
// input path; windows are read back from the X display the program uses.

#include "model/Look.h"
#include "platform/Defaults.h"
#include "platform/XcbProperties.h"
#include "support/PrivateBus.h"
#include "support/PrivateXServer.h"
#include "support/ProgramFolders.h"

#include <QDir>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One of the program's top-level windows as the window manager holds it.
struct SessionWindow {
    xcb_window_t id = 0;
    QString title;
    QRect frame;  // on the root
    QStringList types, states;
    bool urgent = false;
    // Empty when the property is missing, which is not the same as 0: by the EWMH convention a 0
    // asks not to be focused on mapping.
    std::optional<quint32> userTime;
};

// Check ready() before using the rest: when the constructor gives up early, c_ may still be null
// and the window queries go straight to it.
class DesktopSession : public ProgramFolders {
public:
    enum class Kind { openbox, xfwm4, mutterX11, kwinX11, mutter };

    explicit DesktopSession(Kind kind, QSize screen = QSize(1280, 800)) : kind_(kind), outer_(screen) {
        if (outer_.display.isEmpty()) {
            why_ = QStringLiteral("Xvfb did not start");
            return;
        }
        clientDisplay_ = outer_.display;
        QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
        base.insert(QStringLiteral("DISPLAY"), outer_.display);
        base.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        // These describe the desktop the tests are run from and could lead the window manager to
        // the wrong session.
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "SWAYSOCK",
                                 "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XAUTHORITY"})
            base.remove(QString::fromLatin1(name));
        // Kept for click(), whose input has to reach the Xvfb; startMutter() gets a copy of base,
        // so its own variables do not end up here.
        outerEnvironment_ = base;
        if (kind == Kind::mutter ? !startMutter(base, screen) : !startX11WindowManager(base, kind))
            return;
        // Comes after the window manager because startMutter() replaces clientDisplay_ and sets
        // XAUTHORITY. xcb_connect gives back an object even on failure, which the destructor then
        // still has to disconnect.
        c_ = xcb_connect(clientDisplay_.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(c_)) {
            why_ = QStringLiteral("cannot reach the X display %1").arg(clientDisplay_);
            return;
        }
        // A started process does not manage windows yet. The name appears once it has announced
        // itself on the root.
        if (!QTest::qWaitFor([&] { return !windowManagerName().isEmpty(); }, 20000)) {
            why_ = QStringLiteral("no window manager showed up");
            return;
        }
        Defaults settings(defaultsPath());
        settings.set(QStringLiteral("onboarded"), true);
        settings.set(QStringLiteral("desktop"), Look().toJson().value_or(QByteArray()));
        settings.set(QStringLiteral("appliedMotion"), true);
        environment = ProgramFolders::environment();
        for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "SWAYSOCK",
                                 "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("DISPLAY"), clientDisplay_);
        environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        if (kind == Kind::mutter) {
            environment.insert(QStringLiteral("XAUTHORITY"), xauthority_);
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test"));
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        }
        ready_ = true;
    }
    // Clients go before what they are connected to: the program first, then this connection, and
    // last the window manager, which under mutter also carries the XWayland display. stop()
    // returns at once for a process that never ran.
    ~DesktopSession() {
        stop(program);
        for (auto& tool : tools_)
            stop(*tool);
        if (c_)
            xcb_disconnect(c_);
        stop(windowManager_);
    }

    bool ready() const { return ready_; }
    QString whyNotReady() const { return why_; }
    // The root's check property names a window owned by the window manager, and that window
    // carries the name. Without the property the result is empty.
    QString windowManagerName() const {
        const xcb_window_t root = rootWindow();
        const xcb_atom_t check = Xcb::internAtom(c_, "_NET_SUPPORTING_WM_CHECK");
        const auto wm = Xcb::readCardinal(c_, root, check, XCB_ATOM_WINDOW);
        if (!wm)
            return {};
        return text(*wm, Xcb::internAtom(c_, "_NET_WM_NAME"), Xcb::internAtom(c_, "UTF8_STRING"));
    }

    // Takes `environment` as it is now, so a test changes it before this call. A failed start is
    // not reported here; logs() shows it by returning false.
    void start() {
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TOBRENVALT_PROGRAM), QStringList{});
        program.waitForStarted(20000);
    }
    // `log` is never cleared, so a line that came before the call counts too. The wait also ends
    // when the program stops running, hence the second look at `log`.
    bool logs(const QByteArray& line, int timeoutMs = 30000) {
        const bool seen = QTest::qWaitFor(
            [&] {
                log += program.readAllStandardError();
                return log.contains(line) || program.state() != QProcess::Running;
            },
            timeoutMs);
        return seen && log.contains(line);
    }

    // A click as a person gives it: through the Xvfb (and the compositor).
    void click(const QPoint& at) {
        run(outerEnvironment_, QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("1")});
    }

    // Whether the window manager stacks `upper` above `lower`.
    bool stackedAbove(xcb_window_t upper, xcb_window_t lower) const {
        // A window missing from the list gets the index order.size(), which the bounds checks turn
        // into false. With the order {a, b}, b above a is 1 > 0 and true, while an unlisted c gets
        // 2 and fails.
        const auto order = Xcb::readCardinals(c_, rootWindow(), Xcb::internAtom(c_, "_NET_CLIENT_LIST_STACKING"), 1024,
                                              XCB_ATOM_WINDOW);  // bottom first
        const auto at = [&](xcb_window_t w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
        return at(upper) < qsizetype(order.size()) && at(lower) < qsizetype(order.size()) && at(upper) > at(lower);
    }

    // A plain window of another program (a terminal, say) asking to stand at
    // `frame`; it listens to presses. Returns once the window manager shows it.
    xcb_window_t openWindow(const QString& title, const QRect& frame) {
        const xcb_screen_t* s = screen();
        const xcb_window_t w = xcb_generate_id(c_);
        const uint32_t values[] = {s->white_pixel, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, s->root, int16_t(frame.x()), int16_t(frame.y()),
                          uint16_t(frame.width()), uint16_t(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const QByteArray name = title.toUtf8();
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(name.size()),
                            name.constData());
        // WM_NORMAL_HINTS with USPosition | USSize: the user asked for this place.
        uint32_t hints[18] = {1u | 2u, uint32_t(frame.x()), uint32_t(frame.y()), uint32_t(frame.width()),
                              uint32_t(frame.height())};
        // All 18 words of the size hints: flags, x, y, width, height, and the rest 0. They are set
        // before mapping, since that is when the window manager places the window.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                            hints);
        xcb_map_window(c_, w);
        xcb_flush(c_);
        (void)QTest::qWaitFor([&] { return clientList().contains(w); }, 10000);
        return w;
    }
    // Presses the window has received since last asked.
    int pressesOn(xcb_window_t window) {
        // Empties the connection's whole event queue, counting only presses on `window`. The count
        // is a running total: two presses before one call and one more before the next give 2 and
        // then 3.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7F) == XCB_BUTTON_PRESS &&
                reinterpret_cast<xcb_button_press_event_t*>(event)->event == window)
                ++presses_[window];
            std::free(event);
        }
        return presses_[window];
    }
    // The window's frame on the root, as shown.
    QRect frameOf(xcb_window_t window) const {
        // Geometry is relative to the parent, often the window manager's decoration, so only the
        // size comes from it; the place comes from translating the window's own corner to the
        // root. A failed request returns null and leaves its part at the default.
        QRect frame;
        if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr)) {
            frame.setSize(QSize(g->width, g->height));
            std::free(g);
        }
        if (auto* t = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, rootWindow(), 0, 0),
                                                      nullptr)) {
            frame.moveTopLeft(QPoint(t->dst_x, t->dst_y));
            std::free(t);
        }
        return frame;
    }
    std::optional<xcb_window_t> activeWindow() const {
        auto value = Xcb::readCardinal(c_, rootWindow(), Xcb::internAtom(c_, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        if (value && *value == XCB_WINDOW_NONE)
            return std::nullopt;
        return value;
    }
    // Asks the window manager, as a pager would, to focus a window.
    void activate(xcb_window_t window) {
        // The 2 names a pager as the source, which window managers tend to obey where they may
        // refuse an application. The substructure masks on the root are what the window manager
        // listens for.
        Xcb::sendClientMessage(c_, rootWindow(), window, Xcb::internAtom(c_, "_NET_ACTIVE_WINDOW"),
                               {2, XCB_CURRENT_TIME, 0},
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        xcb_flush(c_);
    }
    // Asks the window manager to add a state to a window (as mutter does by
    // itself for a window that maps below the focused one).
    void addState(xcb_window_t window, const char* state) {
        // 1 means add, 0 stands for no second state, and 2 names a pager as the source. The window
        // manager acts later, so poll statesOf() for the result.
        Xcb::sendClientMessage(c_, rootWindow(), window, Xcb::internAtom(c_, "_NET_WM_STATE"),
                               {1, Xcb::internAtom(c_, state), 0, 2},
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        xcb_flush(c_);
    }

    QStringList statesOf(xcb_window_t w) const {
        QStringList states;
        for (quint32 a : Xcb::readCardinals(c_, w, Xcb::internAtom(c_, "_NET_WM_STATE"), 32, XCB_ATOM_ATOM))
            states << atomName(a);
        return states;
    }

    // The program's managed windows (the window manager's client list).
    std::vector<SessionWindow> programWindows() const {
        std::vector<SessionWindow> found;
        const xcb_atom_t pidAtom = Xcb::internAtom(c_, "_NET_WM_PID");
        for (quint32 w : clientList()) {
            // Other windows, such as those of openWindow(), share the client list; the process id
            // tells the program's apart. A window without the property is skipped.
            const auto pid = Xcb::readCardinal(c_, w, pidAtom);
            if (!pid || qint64(*pid) != program.processId())
                continue;
            SessionWindow window;
            window.id = w;
            window.title = text(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            window.frame = frameOf(w);
            for (quint32 a : Xcb::readCardinals(c_, w, Xcb::internAtom(c_, "_NET_WM_WINDOW_TYPE"), 16, XCB_ATOM_ATOM))
                window.types << atomName(a);
            for (quint32 a : Xcb::readCardinals(c_, w, Xcb::internAtom(c_, "_NET_WM_STATE"), 32, XCB_ATOM_ATOM))
                window.states << atomName(a);
            const auto hints = Xcb::readCardinals(c_, w, XCB_ATOM_WM_HINTS, 9, XCB_ATOM_WM_HINTS);
            // The first word holds the flags and 256 is the urgency bit: 259 (256 + 2 + 1) is
            // urgent, 3 is not.
            window.urgent = !hints.empty() && (hints[0] & 256u);
            const xcb_atom_t userTime = Xcb::internAtom(c_, "_NET_WM_USER_TIME");
            // A toolkit may keep the time on a separate window named here; without one the
            // property is read from the window itself.
            const auto timeWindow =
                Xcb::readCardinal(c_, w, Xcb::internAtom(c_, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW);
            window.userTime = Xcb::readCardinal(c_, timeWindow.value_or(w), userTime);
            found.push_back(window);
        }
        return found;
    }
    std::optional<SessionWindow> panel() const {
        for (const SessionWindow& w : programWindows())
            if (w.types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")))
                return w;
        return std::nullopt;
    }
    std::vector<SessionWindow> desktopWindows() const {
        std::vector<SessionWindow> found;
        for (const SessionWindow& w : programWindows())
            if (w.types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DESKTOP")))
                found.push_back(w);
        return found;
    }
    QRect screenRect() const { return {0, 0, screen()->width_in_pixels, screen()->height_in_pixels}; }

    QProcessEnvironment environment;
    QProcess program;
    QByteArray log;

private:
    bool startX11WindowManager(QProcessEnvironment base, Kind kind) {
        const QString program = kind == Kind::openbox   ? QStringLiteral("openbox")
                                : kind == Kind::xfwm4   ? QStringLiteral("xfwm4")
                                : kind == Kind::kwinX11 ? QStringLiteral("kwin_x11")
                                                        : QStringLiteral("mutter");
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            why_ = program + QStringLiteral(" is not installed");
            return false;
        }
        const QStringList arguments =
            kind == Kind::openbox ? QStringList{QStringLiteral("--sm-disable")}
            : kind == Kind::xfwm4 ? QStringList{QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")}
            : kind == Kind::kwinX11
                ? QStringList{QStringLiteral("--replace")}
                : QStringList{QStringLiteral("--x11"), QStringLiteral("--replace"), QStringLiteral("--sm-disable")};
        // xfwm4 reads its settings, mutter and KWin register on the session bus.
        if (!bus_.address.isEmpty())
            base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address);
        windowManager_.setProcessEnvironment(base);
        windowManager_.setStandardErrorFile(QProcess::nullDevice());
        windowManager_.start(program, arguments);
        // Only says that the process runs; the constructor then waits for the window manager's
        // name.
        return windowManager_.waitForStarted(10000);
    }
    bool startMutter(QProcessEnvironment base, QSize size) {
        if (QStandardPaths::findExecutable(QStringLiteral("mutter")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty()) {
            why_ = QStringLiteral("mutter or Xwayland is not installed (Debian: mutter, xwayland)");
            return false;
        }
        if (bus_.address.isEmpty()) {
            why_ = QStringLiteral("no dbus-daemon for mutter");
            return false;
        }
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address);
        // Gives mutter's virtual monitor the size of the Xvfb screen, such as 1280x800.
        base.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
                    QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        windowManager_.setProcessEnvironment(base);
        // Both channels in one, so the marker is found whichever of them mutter prints it to.
        windowManager_.setProcessChannelMode(QProcess::MergedChannels);
        windowManager_.start(QStringLiteral("mutter"), {QStringLiteral("--wayland"), QStringLiteral("--nested"),
                                                        QStringLiteral("--wayland-display=wayland-test"),
                                                        QStringLiteral("--sm-disable")});
        QByteArray out;
        const QByteArray marker = "Using public X11 display ";
        const bool started = QTest::qWaitFor(
            [&] {
                // Output comes in pieces, so it is gathered until the marker is in it or mutter
                // has exited.
                out += windowManager_.readAll();
                return out.contains(marker) || windowManager_.state() == QProcess::NotRunning;
            },
            30000);
        const int at = out.indexOf(marker);
        if (!started || at < 0) {
            why_ = QStringLiteral("mutter did not start: ") + QString::fromLocal8Bit(out.right(400));
            return false;
        }
        const QByteArray rest = out.mid(at + marker.size());
        // The display name runs up to the comma: ":1, ..." after the marker gives ":1".
        clientDisplay_ = QString::fromLatin1(rest.left(rest.indexOf(',')));
        const bool authorised = QTest::qWaitFor(
            [&] {
                // The file name starts with a dot, so without QDir::Hidden the listing would leave
                // it out.
                const QStringList auth = QDir(runtime_.path())
                                             .entryList({QStringLiteral(".mutter-Xwaylandauth.*")},
                                                        QDir::Files | QDir::Hidden);
                if (!auth.isEmpty())
                    xauthority_ = runtime_.filePath(auth.first());
                return !auth.isEmpty();
            },
            20000);
        if (!authorised) {
            why_ = QStringLiteral("mutter's XWayland gave no authority file");
            return false;
        }
        // libxcb finds the file through this process's environment, so this has to come before the
        // probe below. It stays set after this session, and the constructor takes it out of the
        // base environment of the next.
        qputenv("XAUTHORITY", xauthority_.toLocal8Bit());  // for this process's own connection
        // XWayland starts with the first client; give it a moment to be there.
        return QTest::qWaitFor(
            [&] {
                xcb_connection_t* probe = xcb_connect(clientDisplay_.toLocal8Bit().constData(), nullptr);
                const bool ok = !xcb_connection_has_error(probe);
                // A failed connection is an object too and has to be freed on each try.
                xcb_disconnect(probe);
                return ok;
            },
            20000);
    }
    // Waiting with qWaitFor keeps this process's event loop turning. A tool still running after
    // ten seconds is killed when `process` goes out of scope.
    void run(const QProcessEnvironment& env, const QString& tool, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(tool, arguments);
        (void)QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000);
    }
    // Asks the process to end and kills it after ten seconds. The last wait collects a killed one,
    // so callers can go on to tear down what it used.
    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(5000);
    }
    // The data belongs to the connection and is gone after xcb_disconnect.
    const xcb_screen_t* screen() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data; }
    xcb_window_t rootWindow() const { return screen()->root; }
    QList<quint32> clientList() const {
        const auto list =
            Xcb::readCardinals(c_, rootWindow(), Xcb::internAtom(c_, "_NET_CLIENT_LIST"), 1024, XCB_ATOM_WINDOW);
        return QList<quint32>(list.begin(), list.end());
    }
    QString text(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const {
        return QString::fromUtf8(Xcb::readBytes(c_, w, property, type));
    }
    QString atomName(xcb_atom_t atom) const { return Xcb::atomName(c_, atom); }

    Kind kind_;
    // Members are destroyed from the bottom up, so the X server, declared before the bus, the
    // folder and the window manager, goes last of these.
    PrivateXServer outer_;
    PrivateBus bus_;
    // Holds mutter's Wayland socket and the XWayland authority file.
    QTemporaryDir runtime_;
    QProcess windowManager_;
    // The Xvfb's display, or under Kind::mutter the XWayland one once startMutter() has read it.
    QString clientDisplay_;
    QString xauthority_;
    QProcessEnvironment outerEnvironment_;
    std::vector<std::unique_ptr<QProcess>> tools_;
    xcb_connection_t* c_ = nullptr;
    std::map<xcb_window_t, int> presses_;
    bool ready_ = false;
    QString why_;
};
