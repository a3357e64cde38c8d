// The desktop picture on LXQt, end to end: the real pcmanfm-qt, started after
// the program has set its picture, as at a login where the program is quicker
// than the desktop. A --set-wallpaper that arrives before pcmanfm-qt's desktop
// holds its single-instance name runs as an instance of its own and never
// reaches the desktop, so the picture must be set again once the desktop
// window has mapped.
#include "WallpaperTestSupport.h"
#include "platform/PcmanfmPicture.h"
#include "platform/X11Windows.h"
#include "support/PrivateBus.h"
#include "support/PrivateXServer.h"

#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The colour the root window of `display` shows at its centre (the desktop
// window covers it), or none when the display cannot be read.
std::optional<QRgb> centreColour(const QString& display, QSize size) {
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    std::optional<QRgb> colour;
    if (!xcb_connection_has_error(c)) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        auto* image = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(size.width() / 2),
                          int16_t(size.height() / 2), 1, 1, ~0u),
            nullptr);
        if (image && xcb_get_image_data_length(image) >= 4) {
            const uint8_t* bgrx = xcb_get_image_data(image);
            colour = qRgb(bgrx[2], bgrx[1], bgrx[0]);
        }
        std::free(image);
    }
    xcb_disconnect(c);
    return colour;
}

}  // namespace

TEST_F(WallpaperTest, PcmanfmQtStartedAfterTheFirstSetShowsThePicture) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pcmanfm-qt"));
    if (program.isEmpty())
        GTEST_SKIP() << "pcmanfm-qt is not installed (Debian package pcmanfm-qt)";
    const QSize size(320, 200);
    PrivateXServer server(size);
    ASSERT_FALSE(server.display.isEmpty()) << "Xvfb could not be started";
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon could not be started";
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config"))));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("runtime"))));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    DesktopSession session;
    session.environment.insert(QStringLiteral("DISPLAY"), server.display);
    session.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
    session.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    session.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    session.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    session.environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    session.spannedFolder = Wallpaper::wallpapersFolder();
    const QString display = server.display;

    setScreens({screenAt(0, 0, size.width(), size.height())});
    wallpaper.reset();
    Wallpaper::Environment environment;
    environment.pictures = std::make_unique<PcmanfmPicture>(PcmanfmPicture::Flavour::lxqt(), session);
    environment.foreignDesktopWindows = [display] {
        std::vector<uint32_t> windows;
        for (const X11Windows::DesktopWindowOwner& owner : X11Windows::foreignDesktopOwners(display))
            windows.push_back(owner.window);
        return windows;
    };
    wallpaper = std::make_unique<Wallpaper>(std::move(environment));

    // The picture is set while no desktop runs yet.
    const QRgb colour = qRgb(0xCC, 0x33, 0x11);
    launchWith(flatLook(0xCC3311), false);
    wallpaper->refresh();
    settle();
    ASSERT_EQ(latestPictures().size(), 1);

    QProcess desktopProgram;
    desktopProgram.setProcessEnvironment(session.environment);
    desktopProgram.setStandardOutputFile(QProcess::nullDevice());
    desktopProgram.setStandardErrorFile(QProcess::nullDevice());
    desktopProgram.start(program, {QStringLiteral("--desktop")});
    ASSERT_TRUE(desktopProgram.waitForStarted(20000));
    bool mapped = false;
    for (int i = 0; i < 300 && !mapped; ++i) {
        mapped = !X11Windows::foreignDesktopOwners(display).empty();
        if (!mapped) QTest::qWait(100);
    }
    ASSERT_TRUE(mapped) << "pcmanfm-qt showed no desktop window";

    // What the program does when the session's windows change.
    desktopWindowsChanged();
    bool shown = false;
    for (int i = 0; i < 300 && !shown; ++i) {
        shown = centreColour(display, size) == colour;
        if (!shown) QTest::qWait(100);
    }
    desktopProgram.terminate();
    if (!desktopProgram.waitForFinished(5000)) desktopProgram.kill();
    desktopProgram.waitForFinished(5000);
    EXPECT_TRUE(shown) << "the desktop never showed the picture; it shows "
                       << QColor(centreColour(display, size).value_or(0)).name().toStdString();
}
