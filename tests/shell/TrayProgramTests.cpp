// The tray program as a person meets it: the real program under an X server
// of its own, with a real XEmbed tray or a StatusNotifier host on a private
// session bus, clicked and read back through the server.
#include "TrayDesktop.h"

#include "shell/StatusItem.h"

#include <gtest/gtest.h>

namespace {

constexpr int waitMs = 20000;

// The tray along the bottom right of the screen, as many panels put it.
XEmbedTray::Options bottomRightTray(const QRect& screen, QColor background, std::optional<QColor> foreground) {
    XEmbedTray::Options options;
    options.frame = QRect(screen.right() - 119, screen.bottom() - 25, 120, 26);
    options.background = background;
    options.foreground = foreground;
    return options;
}

// Starts the program onboarded, with the editor open.
bool startWithTheEditorOpen(TrayDesktop& desktop) {
    desktop.start();
    if (!desktop.logs("launched"))
        return false;
    desktop.reopen();
    return QTest::qWaitFor([&] { return desktop.editorOpen(); }, waitMs);
}

QPoint firstRow(const ShownWindow& menu) { return menu.frame.topLeft() + QPoint(40, 12); }

}  // namespace

// A click on our XEmbed icon is no click in another program: the editor
// stays, the menu opens beside the icon (not over it) and reads "Close
// Editor", which closes it. A second click on the icon closes the menu.
TEST(TrayProgram, TheXEmbedIconOpensTheMenuBesideItAndKeepsTheEditor) {
    TrayDesktop desktop;
    ASSERT_TRUE(desktop.ready()) << "needs Xvfb";
    XEmbedTray tray(desktop.server.display, bottomRightTray(desktop.screen(), QColor(0x20, 0x20, 0x20), std::nullopt));
    ASSERT_TRUE(tray.ok());
    ASSERT_TRUE(startWithTheEditorOpen(desktop)) << desktop.log.constData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray.icons().empty(); }, waitMs));
    const QRect icon = tray.iconRect();

    desktop.click(icon.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.menu().has_value(); }, waitMs));
    const ShownWindow menu = *desktop.menu();
    EXPECT_FALSE(menu.frame.intersects(icon)) << "the menu covers the icon";
    EXPECT_EQ(menu.frame.bottom() + 1, icon.top()) << "the menu sits right above the icon";
    EXPECT_TRUE(desktop.screen().contains(menu.frame));
    EXPECT_TRUE(desktop.editorOpen()) << "the click on the icon closed the editor";

    // The first row reads "Close Editor" while the editor is open.
    desktop.click(firstRow(menu));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.handleOnly(); }, waitMs)) << "the editor stayed open";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.menu(); }, waitMs));

    // Open, then a second click on the icon: closed, and not opened again.
    desktop.click(icon.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.menu().has_value(); }, waitMs));
    desktop.click(icon.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.menu(); }, waitMs)) << "the second click left the menu open";
    QTest::qWait(int(StatusItem::closingClick * 1000) + 100);
    desktop.click(icon.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.menu().has_value(); }, waitMs))
        << "the second click had opened the menu again, so the third closed it";
    EXPECT_EQ(desktop.program.state(), QProcess::Running);
}

// A StatusNotifier host draws our icon in its own panel and says a click was
// on it by activating the item after the release: the editor stays. A click
// elsewhere on that panel, with no activation, still closes it.
TEST(TrayProgram, TheHostsActivationKeepsTheEditorAndOtherClicksCloseIt) {
    TrayDesktop desktop;
    ASSERT_TRUE(desktop.ready()) << "needs Xvfb";
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "needs dbus-daemon";
    StatusNotifierHost host(bus.address);
    ASSERT_TRUE(host.ok());
    desktop.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
    const QRect panel(0, 0, desktop.screen().width(), 24);
    desktop.showForeignWindow(panel);
    ASSERT_TRUE(startWithTheEditorOpen(desktop)) << desktop.log.constData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.hasItem(); }, waitMs)) << "the item never registered";

    const QPoint ourIcon(panel.right() - 12, panel.center().y());
    desktop.click(ourIcon);
    host.activate(ourIcon);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.menu().has_value(); }, waitMs));
    EXPECT_TRUE(desktop.editorOpen()) << "the click on the icon closed the editor";
    desktop.click(firstRow(*desktop.menu()));  // "Close Editor"
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.handleOnly(); }, waitMs)) << "the editor stayed open";

    desktop.reopen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.editorOpen(); }, waitMs));
    desktop.click(QPoint(panel.center().x(), panel.center().y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.handleOnly(); }, waitMs)) << "a click elsewhere left the editor open";
}

TEST(MenuPosition, BesideTheIconAwayFromTheTraysEdge) {
    const QRect screen(0, 0, 1280, 800);
    const QSize menu(250, 270);
    struct Case {
        const char* name;
        QRect icon;
        QPoint expected;
    };
    const Case cases[] = {
        {"bottom right", QRect(1160, 778, 22, 22), QPoint(1030, 508)},
        {"bottom left", QRect(4, 778, 22, 22), QPoint(4, 508)},
        {"top right", QRect(1250, 1, 22, 22), QPoint(1030, 23)},
        {"top middle", QRect(600, 0, 22, 22), QPoint(600, 22)},
        {"left edge", QRect(0, 400, 22, 22), QPoint(22, 400)},
        {"right edge, low", QRect(1258, 700, 22, 22), QPoint(1008, 530)},
    };
    for (const Case& c : cases) {
        const QPoint at = StatusItem::menuPosition(c.icon, menu, screen);
        EXPECT_EQ(at, c.expected) << c.name;
        const QRect placed(at, menu);
        EXPECT_FALSE(placed.intersects(c.icon)) << c.name;
        EXPECT_TRUE(screen.contains(placed)) << c.name;
    }
}
