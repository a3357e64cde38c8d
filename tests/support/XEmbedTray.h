#pragma once

// A system tray of the freedesktop XEmbed protocol, as a desktop panel runs
// it: it owns _NET_SYSTEM_TRAY_S0 on a display, announces itself with a
// MANAGER message, and docks the icon windows that ask for it into a window
// of its own (a strip of the given background colour), one 22-pixel slot
// after another, telling each icon it is embedded. Optionally it sets
// _NET_SYSTEM_TRAY_COLORS. It answers on a thread of its own, so the process
// that runs it may block.

#include "platform/XcbProperties.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <vector>

class XEmbedTray {
public:
    static constexpr int slot = 22;

    struct Options {
        QRect frame{0, 0, 120, 26};             // on the screen
        QColor background{0x20, 0x20, 0x20};
        std::optional<QColor> foreground;       // _NET_SYSTEM_TRAY_COLORS, unset when none
    };

    XEmbedTray(const QString& display, Options options) : options_(options) {
        const QByteArray name = display.toLocal8Bit();
        c_ = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
        if (xcb_connection_has_error(c_))
            return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const uint32_t values[] = {rgb(options.background), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        const QRect f = options.frame;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, int16_t(f.x()), int16_t(f.y()),
                          uint16_t(f.width()), uint16_t(f.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // A panel keeps its place: no window manager moves it.
        const uint32_t overrideRedirect = 1;
        xcb_change_window_attributes(c_, window_, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        const uint32_t horizontal = 0;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_SYSTEM_TRAY_ORIENTATION"), XCB_ATOM_CARDINAL,
                            32, 1, &horizontal);
        const uint32_t visual = screen_->root_visual;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_SYSTEM_TRAY_VISUAL"), XCB_ATOM_VISUALID, 32,
                            1, &visual);
        if (options.foreground)
            setForeground(*options.foreground);
        xcb_map_window(c_, window_);

        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(c_, window_, selection, XCB_CURRENT_TIME);
        Xcb::sendClientMessage(c_, screen_->root, screen_->root, atom("MANAGER"), {XCB_CURRENT_TIME, selection, window_},
                               XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        xcb_flush(c_);
        opcode_ = atom("_NET_SYSTEM_TRAY_OPCODE");
        xembed_ = atom("_XEMBED");
        ok_ = true;
        thread_ = std::thread([this] { run(); });
    }

    ~XEmbedTray() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        xcb_disconnect(c_);
    }
    XEmbedTray(const XEmbedTray&) = delete;
    XEmbedTray& operator=(const XEmbedTray&) = delete;

    bool ok() const { return ok_; }
    xcb_window_t window() const { return window_; }

    // Sets _NET_SYSTEM_TRAY_COLORS: the icons' foreground, the other three
    // (error, warning, success) the panel's usual red, orange and green.
    void setForeground(const QColor& colour) {
        const uint32_t colours[12] = {uint32_t(colour.red() * 257), uint32_t(colour.green() * 257),
                                      uint32_t(colour.blue() * 257), 0xCCCC, 0x0000, 0x0000,
                                      0xF5F5, 0x7979, 0x0000, 0x4E4E, 0x9A9A, 0x0606};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_SYSTEM_TRAY_COLORS"), XCB_ATOM_CARDINAL,
                            32, 12, colours);
        xcb_flush(c_);
    }

    // The docked icons' windows, in docking order.
    std::vector<xcb_window_t> icons() const {
        std::lock_guard lock(mutex_);
        return icons_;
    }
    // Where the icon of `index` sits on the screen.
    QRect iconRect(int index = 0) const {
        return {options_.frame.topLeft() + slotOrigin(index), QSize(slot, slot)};
    }
    QRect frame() const { return options_.frame; }

    // What the tray shows, icons included, read back from the server.
    QImage grab() const {
        const QRect f = options_.frame;
        auto* reply = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0, uint16_t(f.width()), uint16_t(f.height()), ~0u),
            nullptr);
        if (!reply)
            return {};
        QImage image(f.size(), QImage::Format_RGB32);
        const int length = xcb_get_image_data_length(reply);
        if (reply->depth >= 24 && length >= f.width() * f.height() * 4)
            std::memcpy(image.bits(), xcb_get_image_data(reply), size_t(f.width() * f.height() * 4));
        std::free(reply);
        return image;
    }

private:
    static uint32_t rgb(const QColor& c) { return (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue()); }

    QPoint slotOrigin(int index) const { return {2 + index * (slot + 2), (options_.frame.height() - slot) / 2}; }

    xcb_atom_t atom(const char* name) const { return Xcb::internAtom(c_, name); }

    void run() {
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        while (!stop_) {
            if (::poll(&fd, 1, 50) <= 0)
                continue;
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                handle(event);
                std::free(event);
            }
            if (xcb_connection_has_error(c_))
                return;
        }
    }

    void handle(xcb_generic_event_t* event) {
        switch (event->response_type & 0x7F) {
        case XCB_CLIENT_MESSAGE: {
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            // SYSTEM_TRAY_REQUEST_DOCK is opcode 0.
            if (message->type == opcode_ && message->data.data32[1] == 0)
                dock(message->data.data32[2]);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            std::lock_guard lock(mutex_);
            std::erase(icons_, destroyed->window);
            break;
        }
        default:
            break;
        }
    }

    void dock(xcb_window_t icon) {
        int index = 0;
        {
            std::lock_guard lock(mutex_);
            index = int(icons_.size());
            icons_.push_back(icon);
        }
        const QPoint at = slotOrigin(index);
        xcb_reparent_window(c_, icon, window_, int16_t(at.x()), int16_t(at.y()));
        const uint32_t size[] = {uint32_t(slot), uint32_t(slot)};
        xcb_configure_window(c_, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_map_window(c_, icon);
        // XEMBED_EMBEDDED_NOTIFY (0) from this embedder, protocol version 0.
        Xcb::sendClientMessage(c_, icon, icon, xembed_, {XCB_CURRENT_TIME, 0, 0, window_, 0}, XCB_EVENT_MASK_NO_EVENT);
        xcb_flush(c_);
    }

    Options options_;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t opcode_ = 0;
    xcb_atom_t xembed_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<xcb_window_t> icons_;
};
