#include "platform/SystemEvents.h"
#include "support/PrivateXServer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// An X server of the test's own, so that no test running beside this one can
// switch its workspaces. SystemEvents opens its connection from DISPLAY, which
// points here while the test runs.
struct PrivateDisplay {
    PrivateXServer server;
    QByteArray display = server.display.toLatin1();
    QByteArray previous = qgetenv("DISPLAY");

    PrivateDisplay() {
        if (!display.isEmpty())
            qputenv("DISPLAY", display);
    }
    ~PrivateDisplay() { qputenv("DISPLAY", previous); }
};

// Another client switching workspaces, as a window manager does: it writes
// the root window's _NET_CURRENT_DESKTOP.
struct WorkspaceSwitcher {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_atom_t atom = intern("_NET_CURRENT_DESKTOP");

    ~WorkspaceSwitcher() { xcb_disconnect(c); }
    xcb_atom_t intern(const char* name) {
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply->atom;
        free(reply);
        return result;
    }
    void show(uint32_t desktop) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_CARDINAL, 32, 1, &desktop);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip
    }
};

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// SystemEvents on an X server of the test's own.
class SystemEventsOnX11 : public ::testing::Test {
protected:
    std::optional<PrivateDisplay> display;
    std::optional<SystemEvents> events;

    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "needs an X server";
        display.emplace();
        if (display->display.isEmpty())
            GTEST_SKIP() << "Xvfb could not be started";
    }
    SystemEvents& started() {
        events.emplace();
        events->start();
        EXPECT_TRUE(events->watchesWorkspaces());
        return *events;
    }
};

TEST_F(SystemEventsOnX11, AWorkspaceSwitchIsReportedOncePerChange) {
    WorkspaceSwitcher switcher;
    switcher.show(0);
    QSignalSpy spaces(&started(), &SystemEvents::activeSpaceChanged);

    switcher.show(1);
    ASSERT_TRUE(spaces.wait(5000));
    EXPECT_EQ(spaces.size(), 1);

    // Written again unchanged: no switch. The next real one is the second.
    switcher.show(1);
    switcher.show(2);
    ASSERT_TRUE(spaces.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(spaces.size(), 2);
}

TEST_F(SystemEventsOnX11, TheSessionsWindowListChangingIsReported) {
    SystemEvents& events = started();
    QSignalSpy windows(&events, &SystemEvents::windowsChanged);
    QSignalSpy spaces(&events, &SystemEvents::activeSpaceChanged);

    // The window manager lists a newly mapped window.
    WorkspaceSwitcher manager;
    const uint32_t listed[] = {0x400001, 0x400007};
    xcb_change_property(manager.c, XCB_PROP_MODE_REPLACE, manager.root, manager.intern("_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, 2, listed);
    xcb_flush(manager.c);
    ASSERT_TRUE(windows.wait(5000));
    EXPECT_EQ(windows.size(), 1);
    EXPECT_EQ(spaces.size(), 0);
}

TEST_F(SystemEventsOnX11, AWindowMappingWithoutAWindowManagerIsReported) {
    SystemEvents& events = started();
    QSignalSpy windows(&events, &SystemEvents::windowsChanged);
    // A desktop program maps its window on a server with no window manager,
    // so no client list tells of it.
    WorkspaceSwitcher program;
    const xcb_window_t w = xcb_generate_id(program.c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(program.c)).data;
    xcb_create_window(program.c, XCB_COPY_FROM_PARENT, w, program.root, 0, 0, 20, 20, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_map_window(program.c, w);
    xcb_flush(program.c);
    ASSERT_TRUE(windows.wait(5000));
    windows.clear();
    xcb_destroy_window(program.c, w);
    xcb_flush(program.c);
    EXPECT_TRUE(windows.wait(5000)) << "its going is reported too";
}

TEST_F(SystemEventsOnX11, ACompositorStartingOrStoppingIsReported) {
    QSignalSpy compositor(&started(), &SystemEvents::compositorChanged);

    // A compositing manager starts: it takes the selection with a window.
    auto* manager = new WorkspaceSwitcher;
    const xcb_window_t window = xcb_generate_id(manager->c);
    xcb_create_window(manager->c, XCB_COPY_FROM_PARENT, window, manager->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(manager->c, window, manager->intern("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    xcb_flush(manager->c);
    ASSERT_TRUE(compositor.wait(5000));

    // It goes away with its connection.
    delete manager;
    ASSERT_TRUE(compositor.wait(5000));
    EXPECT_EQ(compositor.size(), 2);
}

TEST(SystemEvents, SleepAndWakeArePassedOn) {
    SystemEvents events;
    QSignalSpy sleep(&events, &SystemEvents::willSleep);
    QSignalSpy wake(&events, &SystemEvents::didWake);
    events.prepareForSleep(true);
    EXPECT_EQ(sleep.size(), 1);
    EXPECT_EQ(wake.size(), 0);
    events.prepareForSleep(false);
    EXPECT_EQ(wake.size(), 1);
}

}  // namespace
