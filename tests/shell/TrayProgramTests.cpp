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

// The icon as the tray shows it: how far its ink stands from the tray's
// background (0 to 1 in luminance) and where the ink lies in the slot.
struct IconOnTray {
    double contrast = 0;
    int inkPixels = 0;
    QRect ink;  // slot coordinates
};

double luminance(QRgb c) { return (0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)) / 255.0; }

IconOnTray readIcon(const XEmbedTray& tray, const QColor& background) {
    const QImage picture = tray.grab();
    const QRect slot = tray.iconRect().translated(-tray.frame().topLeft());
    IconOnTray seen;
    double sum = 0;
    for (int y = slot.top(); y <= slot.bottom(); ++y)
        for (int x = slot.left(); x <= slot.right(); ++x) {
            const double d = luminance(picture.pixel(x, y)) - luminance(background.rgb());
            if (std::abs(d) < 0.08)
                continue;
            ++seen.inkPixels;
            sum += std::abs(d);
            seen.ink |= QRect(x - slot.left(), y - slot.top(), 1, 1);
        }
    seen.contrast = seen.inkPixels ? sum / seen.inkPixels : 0;
    return seen;
}

// The mark is plainly visible on a dark and on a light tray, tinted from
// what the tray asks (_NET_SYSTEM_TRAY_COLORS) or, when it asks nothing, from
// the desktop's light or dark colour scheme; with a margin in its slot.
TEST(TrayProgram, TheIconShowsOnDarkAndLightTrays) {
    struct Case {
        const char* name;
        QColor background;
        std::optional<QColor> asked;  // the tray's foreground colour
        const char* kdeWindowColour;  // KDE's colour scheme, when set
    };
    const Case cases[] = {
        {"dark tray asking for white", QColor(0x20, 0x20, 0x20), QColor(Qt::white), nullptr},
        {"light tray asking for black", QColor(0xF2, 0xF2, 0xF2), QColor(0x10, 0x10, 0x10), nullptr},
        {"dark tray, dark colour scheme", QColor(0x20, 0x20, 0x20), std::nullopt, "35,38,41"},
        {"light tray, light colour scheme", QColor(0xEF, 0xF0, 0xF1), std::nullopt, "239,240,241"},
    };
    for (const Case& c : cases) {
        TrayDesktop desktop;
        ASSERT_TRUE(desktop.ready()) << "needs Xvfb";
        if (c.kdeWindowColour) {
            desktop.environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
            QFile globals(desktop.folder("config") + QStringLiteral("/kdeglobals"));
            ASSERT_TRUE(globals.open(QIODevice::WriteOnly));
            globals.write(QByteArray("[Colors:Window]\nBackgroundNormal=") + c.kdeWindowColour + "\n");
        }
        XEmbedTray tray(desktop.server.display, bottomRightTray(desktop.screen(), c.background, c.asked));
        ASSERT_TRUE(tray.ok());
        desktop.start();
        ASSERT_TRUE(desktop.logs("status item shown")) << desktop.log.constData();
        IconOnTray seen;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                seen = readIcon(tray, c.background);
                return !tray.icons().empty() && seen.inkPixels > 60 && seen.contrast > 0.6;
            },
            waitMs))
            << c.name << ": " << seen.inkPixels << " pixels of ink at contrast " << seen.contrast;
        EXPECT_GE(seen.ink.left(), 2) << c.name;
        EXPECT_GE(seen.ink.top(), 2) << c.name;
        EXPECT_LE(seen.ink.right(), XEmbedTray::slot - 3) << c.name;
        EXPECT_LE(seen.ink.bottom(), XEmbedTray::slot - 3) << c.name;
    }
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
