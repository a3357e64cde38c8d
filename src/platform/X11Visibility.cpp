/*
 * Routes X visibility events to the objects that watch a window. Watching adds the visibility bit
 * to the window's event mask and enters the object in the shared filter's list. The filter matches
 * each event's window against that list and hands the result to the watcher, which signals only
 * real changes.
 */
#include "platform/X11Visibility.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace {

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

// One filter for the whole program routes visibility events to the watchers.
class X11Visibility::Filter final : public QAbstractNativeEventFilter {
public:
    static Filter& shared() {
        // Built on first use and kept for the life of the program; the application object must
        // exist by then.
        static Filter* filter = [] {
            auto* f = new Filter;
            QCoreApplication::instance()->installNativeEventFilter(f);
            return f;
        }();
        return *filter;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events another client sent, so it is masked off before the type is
        // compared.
        if ((event->response_type & 0x7F) != XCB_VISIBILITY_NOTIFY) return false;
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        for (X11Visibility* watcher : watchers)
            if (watcher->window_ == visibility->window)
                watcher->receive(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
        return false;
    }

    std::vector<X11Visibility*> watchers;
};

X11Visibility::X11Visibility(QObject* parent) : QObject(parent) {}

X11Visibility::~X11Visibility() {
    // A nonzero id means this object is in the list; the test also avoids creating the filter for
    // an object that never watched.
    if (window_) std::erase(Filter::shared().watchers, this);
}

void X11Visibility::watch(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !window->handle()) return;
    const auto id = xcb_window_t(window->winId());
    // Adds visibility changes to the events Qt already asked for.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    if (!attributes) return;
    // Setting the mask replaces this client's whole selection, so without the old bits Qt would
    // lose its own events on the window.
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    // A later call only changes the id, which keeps the object in the list once.
    if (!window_) Filter::shared().watchers.push_back(this);
    window_ = id;
}

void X11Visibility::receive(bool obscured) {
    // Unobscured and partly obscured both arrive as false, so moving between them emits nothing.
    if (obscured == obscured_) return;
    obscured_ = obscured;
    Q_EMIT changed(obscured);
}
