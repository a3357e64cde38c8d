#include "platform/SystemEvents.h"

#include "platform/XcbProperties.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>

Q_LOGGING_CATEGORY(lcSystemEvents, "tobrenvalt.systemevents")

namespace {

const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString login1Manager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SystemEvents::SystemEvents(QObject* parent) : QObject(parent) {}

SystemEvents::~SystemEvents() {
    delete xcbNotifier_;
    if (xcb_)
        xcb_disconnect(xcb_);
}

void SystemEvents::start() {
    startSleepHook();
    startWorkspaceWatch();
    startScreenWatch();
}

void SystemEvents::startSleepHook() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCInfo(lcSystemEvents) << "no system bus: running without the sleep hook";
        return;
    }
    sleepHook_ = bus.connect(login1Service, login1Path, login1Manager, QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
    if (sleepHook_)
        takeInhibitor();
}

void SystemEvents::takeInhibitor() {
    if (inhibitorPending_ || inhibitor_.isValid())
        return;
    // A delay lock holds sleep back until the pictures are written (logind
    // waits at most its InhibitDelayMaxSec).
    QDBusMessage call = QDBusMessage::createMethodCall(login1Service, login1Path, login1Manager,
                                                      QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Tobrenvalt")
         << QStringLiteral("Saving the wallpaper before sleep") << QStringLiteral("delay");
    inhibitorPending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        inhibitorPending_ = false;
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (reply.isError())
            qCInfo(lcSystemEvents) << "no sleep delay lock:" << reply.error().message();
        else
            inhibitor_ = reply.value();
    });
}

void SystemEvents::prepareForSleep(bool start) {
    if (start) {
        Q_EMIT willSleep();
        // Closing our copy of the descriptor lets the machine go to sleep.
        inhibitor_ = QDBusUnixFileDescriptor();
    } else {
        Q_EMIT didWake();
        if (sleepHook_)
            takeInhibitor();
    }
}

void SystemEvents::startWorkspaceWatch() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // A connection of our own, so these events never pass through Qt's.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem) {
        xcb_disconnect(c);
        return;
    }
    xcb_ = c;
    root_ = screens.data->root;
    currentDesktopAtom_ = Xcb::internAtom(c, "_NET_CURRENT_DESKTOP");
    clientListAtom_ = Xcb::internAtom(c, "_NET_CLIENT_LIST");

    // Without a window manager there is no client list: a desktop window
    // that maps is seen as a child of the root window mapping.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    watchCompositorSelection();
    currentDesktop_ = Xcb::readCardinal(c, root_, currentDesktopAtom_);
    xcb_flush(c);

    xcbNotifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(xcbNotifier_, &QSocketNotifier::activated, this, &SystemEvents::readWorkspaceEvents);
}

// XFixes reports every change of the compositing manager's selection owner.
void SystemEvents::watchCompositorSelection() {
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(xcb_, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // The extension answers nothing until the client has said its version.
    std::free(xcb_xfixes_query_version_reply(xcb_, xcb_xfixes_query_version(xcb_, 5, 0), nullptr));
    compositorSelection_ = Xcb::internAtom(xcb_, "_NET_WM_CM_S0");
    if (compositorSelection_ == XCB_ATOM_NONE)
        return;
    xcb_xfixes_select_selection_input(xcb_, root_, compositorSelection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xfixesFirstEvent_ = xfixes->first_event;
}

void SystemEvents::readWorkspaceEvents() {
    // Reading the property can pull further events into xcb's own queue,
    // where the socket notifier never sees them: go round until it is empty.
    for (;;) {
        bool desktopTouched = false;
        bool clientsTouched = false;
        bool compositorTouched = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) {
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_PROPERTY_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (notify->window == root_ && notify->atom == currentDesktopAtom_)
                    desktopTouched = true;
                if (notify->window == root_ && notify->atom == clientListAtom_)
                    clientsTouched = true;
            } else if (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
                clientsTouched = true;
            } else if (xfixesFirstEvent_ && type == xfixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
                if (notify->selection == compositorSelection_)
                    compositorTouched = true;
            }
            std::free(event);
        }
        if (compositorTouched)
            Q_EMIT compositorChanged();
        if (clientsTouched)
            Q_EMIT windowsChanged();
        if (xcb_connection_has_error(xcb_)) {
            // The display went away: stop watching rather than spin on the socket.
            xcbNotifier_->setEnabled(false);
            return;
        }
        if (!desktopTouched)
            return;
        const std::optional<quint32> desktop = Xcb::readCardinal(xcb_, root_, currentDesktopAtom_);
        if (desktop != currentDesktop_) {
            currentDesktop_ = desktop;
            Q_EMIT activeSpaceChanged();
        }
    }
}

void SystemEvents::startScreenWatch() {
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        noteScreensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &SystemEvents::noteScreensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &SystemEvents::noteScreensChanged);
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
}

void SystemEvents::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &SystemEvents::noteScreensChanged);
    // A panel or dock that appears or resizes changes the visible frame the
    // edge handle sits in; a new scale changes every picture's pixel size.
    connect(screen, &QScreen::availableGeometryChanged, this, &SystemEvents::noteScreensChanged);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &SystemEvents::noteScreensChanged);
}

void SystemEvents::noteScreensChanged() {
    if (screensPending_)
        return;
    screensPending_ = true;
    QTimer::singleShot(0, this, [this] {
        screensPending_ = false;
        Q_EMIT screensChanged();
    });
}
