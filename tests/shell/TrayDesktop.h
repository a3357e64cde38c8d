#pragma once

// The real program on an X server of its own, with the parts of a desktop a
// tray program meets: an XEmbed tray, or a StatusNotifier watcher and host on
// a private session bus; settings of its own; clicks and keys given as a
// person would (xdotool, through the server); and what it shows read back
// from the server (its windows, their input shapes, the tray's pixels).

#include "model/Look.h"
#include "platform/Defaults.h"
#include "platform/XcbProperties.h"
#include "support/PrivateXServer.h"
#include "support/ProgramFolders.h"
#include "support/XEmbedTray.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

// A session bus of the test's own.
struct PrivateBus {
    QProcess daemon;
    QString address;

    PrivateBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray out;
        while (!out.contains('\n') && daemon.waitForReadyRead(10000))
            out += daemon.readAllStandardOutput();
        address = QString::fromLocal8Bit(out.trimmed());
    }
    ~PrivateBus() {
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
        daemon.waitForFinished(5000);
    }
};

// The StatusNotifier watcher and a host, as a panel of KDE or a shell
// extension runs them: it takes the items' registrations and says a host is
// there, so Qt shows the tray icon through it.
class StatusNotifierWatcher final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit StatusNotifierWatcher(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    QStringList items() const { return items_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    // The registered item's bus name and object path.
    QString service;
    QString path = QStringLiteral("/StatusNotifierItem");

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& name, const QDBusMessage& message) {
        // An item names its service, or only its path on the sender's name.
        if (name.startsWith(QLatin1Char('/'))) {
            service = message.service();
            path = name;
        } else {
            service = name;
        }
        items_ << service + path;
        Q_EMIT StatusNotifierItemRegistered(service + path);
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    QStringList items_;
};

class StatusNotifierHost {
public:
    explicit StatusNotifierHost(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("status-notifier-host"))) {
        watcher_ = new StatusNotifierWatcher(&root_);
        bus_.registerObject(QStringLiteral("/StatusNotifierWatcher"), &root_, QDBusConnection::ExportAdaptors);
        ok_ = bus_.isConnected() && bus_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    ~StatusNotifierHost() { QDBusConnection::disconnectFromBus(QStringLiteral("status-notifier-host")); }

    bool ok() const { return ok_; }
    bool hasItem() const { return !watcher_->service.isEmpty(); }
    // What a host does when its icon of the item is clicked: Activate.
    void activate(const QPoint& at) {
        QDBusMessage call = QDBusMessage::createMethodCall(watcher_->service, watcher_->path,
                                                           QStringLiteral("org.kde.StatusNotifierItem"),
                                                           QStringLiteral("Activate"));
        call << at.x() << at.y();
        bus_.asyncCall(call);
    }

private:
    QDBusConnection bus_;
    QObject root_;
    StatusNotifierWatcher* watcher_ = nullptr;
    bool ok_ = false;
};

// The program's windows as the server holds them.
struct ShownWindow {
    xcb_window_t id = 0;
    QRect frame;
    QStringList types;
    bool overrideRedirect = false;  // placed by its program, not the window manager
    std::vector<QRect> input;       // input shape, window coordinates
};

class TrayDesktop : public ProgramFolders {
public:
    explicit TrayDesktop(QSize screen = QSize(1280, 800)) : server(screen) {
        Defaults settings(defaultsPath());
        settings.set(QStringLiteral("onboarded"), true);
        settings.set(QStringLiteral("desktop"), Look().toJson().value_or(QByteArray()));
        settings.set(QStringLiteral("appliedMotion"), false);
        if (!server.display.isEmpty())
            c_ = xcb_connect(server.display.toLocal8Bit().constData(), nullptr);
        environment = ProgramFolders::environment();
        environment.insert(QStringLiteral("DISPLAY"), server.display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"})
            environment.remove(QString::fromLatin1(name));
    }
    ~TrayDesktop() {
        for (QProcess* p : {&program, &secondLaunch}) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
            p->waitForFinished(5000);
        }
        if (c_)
            xcb_disconnect(c_);
    }

    bool ready() const { return c_ && !xcb_connection_has_error(c_); }
    QRect screen() const { return {QPoint(0, 0), server.process.state() == QProcess::Running ? screenSize() : QSize()}; }

    void start() {
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TOBRENVALT_PROGRAM), QStringList{});
        program.waitForStarted(20000);
    }
    // Waits (serving this process's own events meanwhile) until the program
    // has logged `line`.
    bool logs(const QByteArray& line, int timeoutMs = 30000) {
        return QTest::qWaitFor(
            [&] {
                log += program.readAllStandardError();
                return log.contains(line) || program.state() != QProcess::Running;
            },
            timeoutMs) &&
               log.contains(line);
    }
    // Opens the editor the way a second launch does.
    void reopen() {
        secondLaunch.setProcessEnvironment(environment);
        secondLaunch.start(QStringLiteral(TOBRENVALT_PROGRAM), QStringList{});
        (void)QTest::qWaitFor([&] { return secondLaunch.state() == QProcess::NotRunning; }, 20000);
    }

    // A person at the keyboard and mouse.
    void xdotool(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        (void)QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000);
    }
    void click(const QPoint& at, int button = 1) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QString::number(button)});
    }
    void key(const QString& keys) { xdotool({QStringLiteral("key"), keys}); }

    // A window of another program (a panel), mapped at `frame`.
    void showForeignWindow(const QRect& frame) {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t window = xcb_generate_id(c_);
        const uint32_t values[] = {s->white_pixel, 1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, s->root, int16_t(frame.x()), int16_t(frame.y()),
                          uint16_t(frame.width()), uint16_t(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c_, window);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // the server has done it
    }

    // The mapped top-level windows of every client, top first.
    std::vector<ShownWindow> windows() const {
        std::vector<ShownWindow> found;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0; --i) {
            auto* attributes = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            const bool overrideRedirect = attributes && attributes->override_redirect;
            std::free(attributes);
            if (!viewable)
                continue;
            ShownWindow window;
            window.overrideRedirect = overrideRedirect;
            window.id = children[i];
            if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)) {
                window.frame = QRect(g->x, g->y, g->width, g->height);
                std::free(g);
            }
            for (quint32 atom : Xcb::readCardinals(c_, children[i], Xcb::internAtom(c_, "_NET_WM_WINDOW_TYPE"), 16,
                                                   XCB_ATOM_ATOM))
                window.types << Xcb::atomName(c_, atom);
            if (auto* shape = xcb_shape_get_rectangles_reply(
                    c_, xcb_shape_get_rectangles(c_, children[i], XCB_SHAPE_SK_INPUT), nullptr)) {
                const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(shape);
                for (int k = 0; k < xcb_shape_get_rectangles_rectangles_length(shape); ++k)
                    window.input.push_back(QRect(r[k].x, r[k].y, r[k].width, r[k].height));
                std::free(shape);
            }
            found.push_back(window);
        }
        std::free(tree);
        return found;
    }
    // The open menu, if one shows: a popup placed by the program itself,
    // neither the edge panel (a utility window) nor a desktop window.
    std::optional<ShownWindow> menu() const {
        for (const ShownWindow& w : windows()) {
            const bool plain = w.types.isEmpty() || w.types == QStringList{QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL")} ||
                               w.types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
            if (w.overrideRedirect && plain && w.frame.width() != 372 && w.frame.height() > 100)
                return w;
        }
        return std::nullopt;
    }
    // The part of the edge panel that takes the pointer, on the screen:
    // the handle, the quick column or the editor.
    QRect panelInput() const {
        for (const ShownWindow& w : windows()) {
            if (!w.types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")))
                continue;
            QRect input;
            for (const QRect& r : w.input)
                input |= r;
            return input.translated(w.frame.topLeft());
        }
        return {};
    }
    bool editorOpen() const { return panelInput().width() > 300; }
    bool handleOnly() const { return panelInput().width() > 0 && panelInput().width() < 60 && panelInput().height() < 60; }

    PrivateXServer server;
    QProcessEnvironment environment;
    QProcess program;
    QProcess secondLaunch;
    QByteArray log;

private:
    QSize screenSize() const {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        return {s->width_in_pixels, s->height_in_pixels};
    }

    xcb_connection_t* c_ = nullptr;
};
