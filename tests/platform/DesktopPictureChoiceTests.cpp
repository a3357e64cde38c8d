/*
 * Checks which backend DesktopPicture::forDesktop picks, first from the desktop name and then from
 * a desktop window on an X display. In both halves a table row fills a DesktopSession whose
 * environment starts empty, and the resulting backend is compared by name. The window rows need a
 * private X server with the row's window already mapped on it before forDesktop is called.
 */
#include "platform/DesktopPicture.h"
#include "support/PrivateXServer.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Choice {
    const char* xdgCurrentDesktop;
    bool swaySocket;
    const char* backend;
    bool perScreen;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Choice; without it a failing row would be printed as raw bytes.
void PrintTo(const Choice& choice, std::ostream* out) {
    *out << '"' << choice.xdgCurrentDesktop << '"' << (choice.swaySocket ? " with SWAYSOCK" : "");
}

class DesktopPictureChoice : public testing::TestWithParam<Choice> {};

TEST_P(DesktopPictureChoice, PicksTheBackendOfTheFirstKnownToken) {
    const Choice& choice = GetParam();
    DesktopSession session;
    // Starts from an empty environment, so SWAYSOCK or DISPLAY of the machine that runs the tests
    // cannot change the result.
    session.environment = QProcessEnvironment();
    if (choice.swaySocket) session.environment.insert(QStringLiteral("SWAYSOCK"), QStringLiteral("/run/user/1/sway.sock"));
    const auto backend = DesktopPicture::forDesktop(QString::fromUtf8(choice.xdgCurrentDesktop), session);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->name(), QString::fromLatin1(choice.backend)) << choice.xdgCurrentDesktop;
    EXPECT_EQ(backend->perScreen(), choice.perScreen) << choice.xdgCurrentDesktop;
}

// Names are split at colons, and unknown or empty tokens are passed over: ubuntu:GNOME gives gnome
// and :KDE: gives kde. Case does not matter, but the whole token must match, so GNOMEish ends at
// x11-root. SWAYSOCK decides when the name is empty, while GNOME with the socket stays gnome.
INSTANTIATE_TEST_SUITE_P(
    Tokens, DesktopPictureChoice,
    testing::Values(Choice{"GNOME", false, "gnome", false}, Choice{"ubuntu:GNOME", false, "gnome", false},
                    Choice{"Unity", false, "gnome", false}, Choice{"Unity:Unity7:ubuntu", false, "gnome", false},
                    Choice{"Budgie:GNOME", false, "gnome", false}, Choice{"gnome", false, "gnome", false},
                    Choice{"GNOME-Flashback:GNOME", false, "gnome", false},
                    Choice{"X-Cinnamon", false, "cinnamon", false}, Choice{"Cinnamon", false, "cinnamon", false},
                    Choice{"MATE", false, "mate", false}, Choice{"KDE", false, "kde", true},
                    Choice{"kde", false, "kde", true}, Choice{":KDE:", false, "kde", true},
                    Choice{"XFCE", false, "xfce", true}, Choice{"sway", false, "sway", true},
                    Choice{"", true, "sway", true}, Choice{"GNOME", true, "gnome", false},
                    Choice{"", false, "x11-root", false}, Choice{"i3", false, "x11-root", false},
                    Choice{"LXDE", false, "lxde", false}, Choice{"LXQt", false, "lxqt", false},
                    Choice{"lxqt", false, "lxqt", false}, Choice{"LXQt:GNOME", false, "lxqt", false},
                    Choice{"Openbox", false, "x11-root", false}, Choice{"LXQtish", false, "x11-root", false},
                    Choice{"GNOMEish", false, "x11-root", false},
                    Choice{"Hyprland", false, "x11-root", false}));

// A window that another program maps on the test's own X server, named by
// its WM_CLASS ("instance\0Class\0"), as desktop programs name theirs.
class NamedWindow {
public:
    NamedWindow(const QString& display, const QByteArray& wmClass, const char* type) {
        c_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 64, 48, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        const xcb_atom_t value = intern(type);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &value);
        // The byte count is passed explicitly, since the NUL between instance and class is part of
        // the value.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.constData());
        xcb_map_window(c_, w);
        // xcb queues requests, and a reply shows that the server has handled the ones sent before
        // it. Without this wait forDesktop could look at the display before the window is mapped.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // round trip
    }
    // The server destroys the window when its connection closes, so the window lasts as long as
    // this object.
    ~NamedWindow() { xcb_disconnect(c_); }

private:
    // Passes false for only_if_exists, so a name the fresh server does not know yet is created. A
    // failed request gives a null reply, which becomes XCB_ATOM_NONE. The reply is malloc memory
    // and is freed here.
    xcb_atom_t intern(const char* name) {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, false, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return atom;
    }
    xcb_connection_t* c_ = nullptr;
};

struct WindowChoice {
    const char* xdgCurrentDesktop;
    QByteArray wmClass;
    const char* type;
    const char* backend;
};

// Streaming the class bytes as they are would stop at the first NUL, so a copy gets spaces instead
// and both names are printed.
void PrintTo(const WindowChoice& choice, std::ostream* out) {
    *out << '"' << choice.xdgCurrentDesktop << "\" with " << QByteArray(choice.wmClass).replace('\0', ' ').constData()
         << choice.type;
}

class DesktopPictureWindowChoice : public testing::TestWithParam<WindowChoice> {};

TEST_P(DesktopPictureWindowChoice, ASessionThatNamesNoDesktopIsToldByItsDesktopWindow) {
    const WindowChoice& choice = GetParam();
    PrivateXServer server;
    ASSERT_FALSE(server.display.isEmpty()) << "Xvfb could not be started";
    const NamedWindow window(server.display, choice.wmClass, choice.type);
    DesktopSession session;
    session.environment = QProcessEnvironment();
    session.environment.insert(QStringLiteral("DISPLAY"), server.display);
    const auto backend = DesktopPicture::forDesktop(QString::fromUtf8(choice.xdgCurrentDesktop), session);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->name(), QString::fromLatin1(choice.backend));
}

const char* const desktopType = "_NET_WM_WINDOW_TYPE_DESKTOP";

// Sizes are given because a QByteArray built from the literal alone would end at the first NUL.
// They count both terminators: xfdesktop, NUL, Xfdesktop, NUL is 9 + 1 + 9 + 1 = 20.
INSTANTIATE_TEST_SUITE_P(
    Programs, DesktopPictureWindowChoice,
    testing::Values(WindowChoice{"", QByteArray("xfdesktop\0Xfdesktop\0", 20), desktopType, "xfce"},
                    WindowChoice{"", QByteArray("pcmanfm\0Pcmanfm\0", 16), desktopType, "lxde"},
                    WindowChoice{"", QByteArray("pcmanfm-qt\0pcmanfm-qt\0", 22), desktopType, "lxqt"},
                    WindowChoice{"", QByteArray("caja\0Caja\0", 10), desktopType, "mate"},
                    WindowChoice{"", QByteArray("nemo-desktop\0Nemo-desktop\0", 26), desktopType, "cinnamon"},
                    WindowChoice{"", QByteArray("ding\0Ding\0", 10), desktopType, "gnome"},
                    WindowChoice{"Openbox", QByteArray("xfdesktop\0Xfdesktop\0", 20), desktopType, "xfce"},
                    // The session's own name wins over any window.
                    WindowChoice{"GNOME", QByteArray("xfdesktop\0Xfdesktop\0", 20), desktopType, "gnome"},
                    // Only a desktop window of a known program counts.
                    WindowChoice{"", QByteArray("xfdesktop\0Xfdesktop\0", 20), "_NET_WM_WINDOW_TYPE_NORMAL",
                                 "x11-root"},
                    WindowChoice{"", QByteArray("conky\0Conky\0", 12), desktopType, "x11-root"}));

}  // namespace
