/*
 * Talks to the window manager over Qt's own xcb connection. Each public call fetches that
 * connection first and gives up when there is none. Requests travel as client messages to the root
 * window, under the event masks a window manager listens on, and are flushed at once because xcb
 * buffers its output.
 */
#include "platform/X11Session.h"

#include "platform/XcbProperties.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

namespace {

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // A setup that lists no screen gives no root, rather than a read through an exhausted
    // iterator.
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

void sendRootMessage(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::initializer_list<quint32> data) {
    Xcb::sendClientMessage(c, rootWindow(c), window, type, data,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

}  // namespace

namespace X11Session {

bool available() { return connection() != nullptr; }

std::optional<quint32> activeWindow() {
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    auto value = Xcb::readCardinal(c, rootWindow(c), Xcb::internAtom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // The property holds 0 when no window is active, which callers get as none, like a missing
    // value.
    if (value && *value == XCB_WINDOW_NONE)
        return std::nullopt;
    return value;
}

void activate(quint32 window) {
    xcb_connection_t* c = connection();
    if (!c || window == XCB_WINDOW_NONE)
        return;
    // Source 2 (a pager) asks the window manager to honour the request.
    sendRootMessage(c, window, Xcb::internAtom(c, "_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
    xcb_flush(c);
}

void setOnAllWorkspaces(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_atom_t desktop = Xcb::internAtom(c, "_NET_WM_DESKTOP");
    const quint32 all = 0xFFFFFFFF;
    // The window manager reads the property when it maps the window; afterwards it owns the value
    // and has to be asked. 0xFFFFFFFF stands for all desktops, and the 2 marks the request as a
    // pager's.
    if (window->isVisible())
        sendRootMessage(c, id, desktop, {all, 2});
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_flush(c);
}

}  // namespace X11Session
