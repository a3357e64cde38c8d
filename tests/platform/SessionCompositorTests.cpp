#include "platform/WaylandSession.h"

#include <gtest/gtest.h>

namespace {

using SessionCompositor::Rules;
using SessionCompositor::Signs;

struct Case {
    const char* what;
    Signs signs;
    Rules expected;  // live windows allowed, panel allowed
};

Signs wayland(const char* desktop, const char* windowManager = "") {
    Signs s;
    s.wayland = true;
    s.currentDesktop = QString::fromLatin1(desktop);
    s.windowManager = QString::fromLatin1(windowManager);
    return s;
}

Signs x11(const char* desktop, const char* windowManager = "") {
    Signs s = wayland(desktop, windowManager);
    s.wayland = false;
    return s;
}

}  // namespace

// Which compositor the session runs, from its signs, and what it lets the
// program's X11 windows do (measured with each compositor under Xvfb).
TEST(SessionCompositor, SignsDecideLiveWindowsAndThePanel) {
    Signs swayBySocket = wayland("");
    swayBySocket.swaySocket = true;
    Signs hyprland = wayland("");
    hyprland.hyprland = true;
    const Case cases[] = {
        // X11: every window manager keeps both where they ask to be (another
        // program's desktop window is a rule of its own).
        {"X11 GNOME", x11("GNOME", "GNOME Shell"), {true, true}},
        {"X11 Plasma", x11("KDE", "KWin"), {true, true}},
        {"X11 openbox, no desktop name", x11("", "Openbox"), {true, true}},
        {"X11 i3 calling itself sway", x11("sway", "i3"), {true, true}},
        // mutter and GNOME Shell keep a DESKTOP-type window behind everything.
        {"GNOME Shell", wayland("GNOME", "GNOME Shell"), {true, true}},
        {"Ubuntu's GNOME", wayland("ubuntu:GNOME", "GNOME Shell"), {true, true}},
        {"plain mutter", wayland("", "Mutter"), {true, true}},
        {"GNOME before its window manager names itself", wayland("GNOME"), {true, true}},
        {"GNOME Classic", wayland("GNOME-Classic:GNOME"), {true, true}},
        // Plasma draws its own desktop: the picture carries the look.
        {"Plasma", wayland("KDE", "KWin"), {false, true}},
        {"KWin without a desktop name", wayland("", "KWin"), {false, true}},
        // They tile, float or decorate desktop windows and panels alike.
        {"sway", wayland("sway", "wlroots wm"), {false, false}},
        {"sway by its socket only", swayBySocket, {false, false}},
        {"Hyprland", hyprland, {false, false}},
        {"labwc", wayland("labwc:wlroots"), {false, false}},
        {"weston", wayland("weston", "Weston WM"), {false, false}},
        // The window manager's own name beats the session's desktop name.
        {"Budgie on labwc", wayland("Budgie:GNOME", "wlroots wm"), {false, false}},
        {"a GNOME name on weston", wayland("GNOME", "Weston WM"), {false, false}},
        // Nothing known: the safe choice (the tray and the pictures work).
        {"unknown compositor", wayland("Foo", "Foo WM"), {false, false}},
        {"no signs at all", wayland(""), {false, false}},
    };
    for (const Case& c : cases) {
        const Rules rules = SessionCompositor::rulesFor(c.signs);
        EXPECT_EQ(rules.liveWindows, c.expected.liveWindows) << c.what;
        EXPECT_EQ(rules.panel, c.expected.panel) << c.what;
    }
}

TEST(SessionCompositor, SignsAreReadFromTheEnvironment) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    environment.insert(QStringLiteral("SWAYSOCK"), QStringLiteral("/run/user/1000/sway-ipc.sock"));
    const Signs signs = SessionCompositor::read(environment);
    EXPECT_TRUE(signs.wayland);
    EXPECT_EQ(signs.currentDesktop, QStringLiteral("sway"));
    EXPECT_TRUE(signs.swaySocket);
    EXPECT_FALSE(signs.hyprland);

    QProcessEnvironment plainX11;
    plainX11.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    EXPECT_FALSE(SessionCompositor::read(plainX11).wayland);
    QProcessEnvironment byDisplay;
    byDisplay.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    EXPECT_TRUE(SessionCompositor::read(byDisplay).wayland);
}
