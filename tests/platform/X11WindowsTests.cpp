/*
 * Checks the window hints and shape regions that X11Windows sets by reading them back through
 * inspect(), and checks that it finds desktop windows of other clients. The tests need a running X
 * server and skip themselves without one. ForeignWindow plays the other client over its own xcb
 * connection, apart from the one Qt uses.
 */
#include "platform/X11Windows.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

bool onX11() { return X11Windows::available(); }

// A window made by another client on its own connection, as a file manager
// showing desktop icons would.
struct ForeignWindow {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t w = 0;

    explicit ForeignWindow(const char* type, uint32_t pid) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const xcb_atom_t typeAtom = intern("_NET_WM_WINDOW_TYPE");
        const xcb_atom_t value = intern(type);
        // A window type is a list of atoms in 32-bit units; the list here has one entry.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, typeAtom, XCB_ATOM_ATOM, 32, 1, &value);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_map_window(c, w);
        // xcb buffers requests and the server handles those of one connection in order, so once
        // this reply is in, the window exists with its properties and has been mapped.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip
    }
    ~ForeignWindow() {
        xcb_destroy_window(c, w);
        xcb_disconnect(c);
    }
    // Passing false creates the atom if the server does not know it yet. The reply is allocated by
    // xcb and belongs to the caller, so the atom is copied out before the reply is freed.
    xcb_atom_t intern(const char* name) {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r->atom;
        free(r);
        return a;
    }
};

}  // namespace

TEST(X11Windows, DesktopWindowCarriesTheHintsOfADesktopLayer) {
    if (!onX11())
        GTEST_SKIP() << "needs an X server";
    QWindow window;
    window.setGeometry(0, 0, 320, 200);
    // Comes before show() because window managers read the window type when the window is mapped.
    X11Windows::prepareDesktopWindow(&window);
    window.show();
    const auto info = X11Windows::inspect(&window);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->types, QStringList{"_NET_WM_WINDOW_TYPE_DESKTOP"});
    for (const char* state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(info->states.contains(QString::fromLatin1(state))) << state;
    // In the window manager hints this value means that the window appears on all desktops.
    EXPECT_EQ(info->desktop, 0xFFFFFFFFu);
    EXPECT_EQ(info->acceptsFocus, false);
    EXPECT_TRUE(info->inputRects.empty()) << "clicks must pass through to the desktop";
}

TEST(X11Windows, InputRegionIsReadBackInNativePixels) {
    if (!onX11())
        GTEST_SKIP() << "needs an X server";
    QWindow window;
    window.setFlags(Qt::FramelessWindowHint);
    window.setGeometry(10, 10, 300, 300);
    window.show();
    X11Windows::setInputRegion(&window, QRegion(20, 30, 40, 50));
    auto info = X11Windows::inspect(&window);
    ASSERT_TRUE(info);
    // Regions are set in Qt's logical units but read back in native pixels: at a ratio of 2 the
    // rectangle 20, 30, 40, 50 comes back as 40, 60, 80, 100.
    const qreal s = window.devicePixelRatio();
    ASSERT_EQ(info->inputRects.size(), 1u);
    EXPECT_EQ(info->inputRects[0], QRect(int(20 * s), int(30 * s), int(40 * s), int(50 * s)));

    // An empty region is a shape of its own that takes no input at all; it does not restore the
    // default.
    X11Windows::setInputRegion(&window, QRegion());
    info = X11Windows::inspect(&window);
    EXPECT_TRUE(info->inputRects.empty());

    X11Windows::setBoundingRegion(&window, QRegion(0, 0, 100, 100));
    info = X11Windows::inspect(&window);
    ASSERT_EQ(info->boundingRects.size(), 1u);
    // Unlike an empty region, nullopt removes the shape, and the one rectangle read back is then
    // the whole window.
    X11Windows::setBoundingRegion(&window, std::nullopt);
    info = X11Windows::inspect(&window);
    ASSERT_EQ(info->boundingRects.size(), 1u);
    EXPECT_EQ(info->boundingRects[0].size(), window.size() * s) << "without a shape the whole window is drawn";
}

TEST(X11Windows, ForeignDesktopWindowIsSeenButOurOwnIsNot) {
    if (!onX11())
        GTEST_SKIP() << "needs an X server";
    // Other test programs may share this X server, so only the windows this
    // test makes are looked for.
    auto listed = [](uint32_t id) {
        const auto found = X11Windows::foreignDesktopWindows();
        return std::find(found.begin(), found.end(), id) != found.end();
    };
    QWindow ours;
    ours.setGeometry(0, 0, 50, 50);
    X11Windows::prepareDesktopWindow(&ours);
    ours.show();
    EXPECT_FALSE(listed(uint32_t(ours.winId())));
    {
        // Has the same process id as the desktop window below and differs only in its type, so the
        // type alone must keep it off the list. The block destroys it before the next step.
        ForeignWindow normal("_NET_WM_WINDOW_TYPE_NORMAL", 1);
        EXPECT_FALSE(listed(normal.w));
    }
    ForeignWindow icons("_NET_WM_WINDOW_TYPE_DESKTOP", 1);
    EXPECT_TRUE(listed(icons.w));
    // Only presence is asserted: a desktop window of another program on the same server would also
    // make this true, so its absence cannot be tested here.
    EXPECT_TRUE(X11Windows::foreignDesktopWindowPresent());
}
