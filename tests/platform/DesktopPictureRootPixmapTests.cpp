/*
 * Runs RootPixmapPicture against real X servers and checks what ends up on the root window. A test
 * writes pictures into a temporary folder and hands them to set(). It then looks at the result
 * through the static helpers, which take the display name and so do not depend on the backend
 * object. Client plays a second program on the same display, either to read the root or to leave a
 * pixmap there first. The fixture covers a plain two-screen layout, and the last two tests start
 * servers of their own for a large root and a 16-bit one.
 */
#include "support/PrivateXServer.h"
#include "DesktopPictureTestSupport.h"

#include "platform/RootPixmapPicture.h"

#include <QProcess>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace desktop_picture_test;

namespace {

// An X server of the test's own, so tests that change the root window never
// meet each other or the session's server, also when run in parallel.
// A private X server with the root-pixmap backend pointed at it.
struct RootPixmapServer : PrivateXServer {
    using PrivateXServer::PrivateXServer;

    // The environment starts empty, so DISPLAY is the only variable the backend gets and the
    // session running the tests cannot leak in. Each call builds a new object, so anything two
    // backends agree on must be kept outside them.
    std::unique_ptr<RootPixmapPicture> backend() const {
        DesktopSession session;
        session.environment = QProcessEnvironment();
        session.environment.insert(QStringLiteral("DISPLAY"), display);
        return std::make_unique<RootPixmapPicture>(session);
    }
};

// Another client on the same server, as an older desktop-picture setter.
struct Client {
    xcb_connection_t* c;
    xcb_screen_t* screen;

    // Needs a running server, because the setup data is read straight after connecting. The screen
    // is the server's first one and points into data owned by the connection, so it must not be
    // used after the disconnect.
    explicit Client(const QString& display) : c(xcb_connect(display.toLatin1().constData(), nullptr)) {
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    ~Client() { xcb_disconnect(c); }
    // Passing 0 for only-if-exists makes the server create a missing atom. The reply is allocated
    // by xcb and has to be freed here.
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply->atom;
        free(reply);
        return result;
    }
    // The id is chosen on the client side and the create request is only queued, so the pixmap
    // exists on the server once a later call has flushed the connection.
    xcb_pixmap_t makePixmap() {
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, 16, 16);
        return pixmap;
    }
    // Stores the id as a single 32-bit item, replacing any earlier value. Looking up the atom is a
    // round trip, which also pushes out a queued makePixmap(), but the property change itself
    // stays queued until the next flush. Call alive() before relying on it.
    void announce(const char* property, xcb_pixmap_t pixmap) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom(property), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    }
    // Waiting for any reply makes the server work through all earlier requests first, so this is a
    // sync as well as a check. If the server has dropped the client, the reply is null, which
    // free() accepts, and the connection reports an error.
    bool alive() {
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return xcb_connection_has_error(c) == 0;
    }
};

class RootPixmap : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so the tests can count on a running server.
        if (server.display.isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
    }
    QString picture(const char* name, QSize size, QColor colour) { return writeSolid(dir.filePath(QLatin1String(name)), size, colour); }

    QTemporaryDir dir;
    RootPixmapServer server{QSize(640, 480)};
    // Two screens inside the root: one at the origin, one lower to its right.
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 320, 240), 1, QStringLiteral("DP-1")},
                                          {QRect(320, 100, 200, 150), 1, QStringLiteral("DP-2")}};
};

TEST_F(RootPixmap, EachScreenShowsItsPictureAtItsRectangle) {
    const auto backend = server.backend();
    // current() has three kinds of answer: nullopt when the root has no pixmap, an empty string
    // when another program set it, and the picture's path when this backend did.
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(10000)), std::nullopt) << "no root pixmap yet";
    const QString red = picture("red.png", {320, 240}, Qt::red);
    // Green fills the left half and blue the right. On screen 1, which covers x 320 to 519 and y
    // 100 to 249, the colours meet at x = 420, so the samples at (325, 105) and (515, 245) near
    // opposite corners catch a shifted picture.
    const QString split = writeSplit(dir.filePath(QStringLiteral("split.png")), {200, 150}, Qt::green, Qt::blue);

    ASSERT_TRUE(backend->set({{0, red}, {1, split}}, screens, QDeadlineTimer(10000)));
    const std::optional<uint32_t> pixmap = RootPixmapPicture::rootPixmap(server.display);
    ASSERT_TRUE(pixmap);
    // The id is published under two property names, and both must name the same pixmap.
    EXPECT_EQ(RootPixmapPicture::esetrootPixmap(server.display), pixmap);

    Client client(server.display);
    // Reading the root window as well shows that the pixmap was painted on it, not just announced.
    const QImage images[] = {RootPixmapPicture::pixmapImage(server.display, *pixmap),
                             RootPixmapPicture::pixmapImage(server.display, client.screen->root)};
    for (const QImage& image : images) {
        ASSERT_EQ(image.size(), QSize(640, 480));
        EXPECT_TRUE(sameColour(image.pixel(0, 0), Qt::red));
        EXPECT_TRUE(sameColour(image.pixel(319, 239), Qt::red));
        EXPECT_TRUE(sameColour(image.pixel(325, 105), Qt::green));
        EXPECT_TRUE(sameColour(image.pixel(515, 245), Qt::blue));
        EXPECT_TRUE(sameColour(image.pixel(330, 50), Qt::black)) << "outside every screen";
        EXPECT_TRUE(sameColour(image.pixel(600, 400), Qt::black));
    }
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(10000)), red);
    EXPECT_EQ(backend->current(1, screens[1], QDeadlineTimer(10000)), split);
    // A new backend (a later run) still knows its pictures.
    EXPECT_EQ(server.backend()->current(1, screens[1], QDeadlineTimer(10000)), split);
}

TEST_F(RootPixmap, SettingAgainFreesThePreviousPixmap) {
    const auto backend = server.backend();
    ASSERT_TRUE(backend->set({{0, picture("a.png", {320, 240}, Qt::red)}, {1, picture("b.png", {200, 150}, Qt::blue)}},
                             screens, QDeadlineTimer(10000)));
    // Keeps the bare id, since the properties will name another pixmap after the next set().
    const uint32_t first = RootPixmapPicture::rootPixmap(server.display).value();

    const QString yellow = picture("c.png", {320, 240}, Qt::yellow);
    const QString cyan = picture("d.png", {200, 150}, Qt::cyan);
    ASSERT_TRUE(backend->set({{0, yellow}, {1, cyan}}, screens, QDeadlineTimer(10000)));
    const uint32_t second = RootPixmapPicture::rootPixmap(server.display).value();
    // The ids must differ for the next two checks to mean anything: with a reused id, the old
    // pixmap would seem to exist still.
    EXPECT_NE(first, second);
    EXPECT_FALSE(RootPixmapPicture::pixmapExists(server.display, first));
    EXPECT_TRUE(RootPixmapPicture::pixmapExists(server.display, second));
    EXPECT_EQ(RootPixmapPicture::esetrootPixmap(server.display), second);
    QImage image = RootPixmapPicture::pixmapImage(server.display, second);
    EXPECT_TRUE(sameColour(image.pixel(10, 10), Qt::yellow));
    // (400, 200) is inside screen 1, at (80, 100) of its own picture.
    EXPECT_TRUE(sameColour(image.pixel(400, 200), Qt::cyan));

    // Only screen 1 changes: screen 0 keeps its picture.
    const QString magenta = picture("e.png", {200, 150}, Qt::magenta);
    // The request names one screen but still passes the full layout. A whole new pixmap replaces
    // the second one, so the yellow of screen 0 has to be carried over into it, along with the
    // record of its path that current() reads below.
    ASSERT_TRUE(backend->set({{1, magenta}}, screens, QDeadlineTimer(10000)));
    const uint32_t third = RootPixmapPicture::rootPixmap(server.display).value();
    EXPECT_FALSE(RootPixmapPicture::pixmapExists(server.display, second));
    image = RootPixmapPicture::pixmapImage(server.display, third);
    EXPECT_TRUE(sameColour(image.pixel(10, 10), Qt::yellow));
    EXPECT_TRUE(sameColour(image.pixel(400, 200), Qt::magenta));
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(10000)), yellow);
    EXPECT_EQ(backend->current(1, screens[1], QDeadlineTimer(10000)), magenta);
}

// A setter that exits must ask the server to retain its pixmap, or the pixmap would vanish with
// the connection. The block ends that connection before the backend runs, leaving a pixmap with no
// living owner.
TEST_F(RootPixmap, AnotherSettersPictureIsRespectedThenFreedWhenRetained) {
    xcb_pixmap_t foreign = 0;
    {
        Client setter(server.display);
        foreign = setter.makePixmap();
        setter.announce("_XROOTPMAP_ID", foreign);
        setter.announce("ESETROOT_PMAP_ID", foreign);
        xcb_set_close_down_mode(setter.c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
        // The round trip makes sure that the properties and the close-down mode have reached the
        // server before the destructor disconnects.
        ASSERT_TRUE(setter.alive());
    }
    ASSERT_TRUE(RootPixmapPicture::pixmapExists(server.display, foreign));
    const auto backend = server.backend();
    EXPECT_EQ(backend->current(0, screens[0], QDeadlineTimer(10000)), QString()) << "a picture that is not ours";

    ASSERT_TRUE(backend->set({{0, picture("a.png", {320, 240}, Qt::red)}}, screens, QDeadlineTimer(10000)));
    EXPECT_FALSE(RootPixmapPicture::pixmapExists(server.display, foreign));
}

// Counterpart of the retained case: the owner is still connected and keeps the default close-down
// mode. Removing its pixmap by killing the client would also cut its connection, so both the
// connection and the pixmap are checked afterwards.
TEST_F(RootPixmap, APixmapOfALiveClientThatWasNotRetainedIsLeftAlone) {
    Client owner(server.display);
    const xcb_pixmap_t pixmap = owner.makePixmap();
    owner.announce("_XROOTPMAP_ID", pixmap);
    ASSERT_TRUE(owner.alive());

    ASSERT_TRUE(server.backend()->set({{0, picture("a.png", {320, 240}, Qt::red)}}, screens, QDeadlineTimer(10000)));
    EXPECT_TRUE(owner.alive());
    EXPECT_TRUE(RootPixmapPicture::pixmapExists(server.display, pixmap));
}

TEST_F(RootPixmap, NoServerOrNoPictureSetsNothing) {
    // Three separate reasons to fail: no DISPLAY at all, a display where no server answers, and a
    // working server with a picture that does not exist.
    DesktopSession nowhere;
    nowhere.environment = QProcessEnvironment();
    EXPECT_FALSE(RootPixmapPicture(nowhere).set({{0, picture("a.png", {8, 8}, Qt::red)}}, screens, QDeadlineTimer(10000)));
    nowhere.environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":65000"));
    EXPECT_FALSE(RootPixmapPicture(nowhere).set({{0, picture("b.png", {8, 8}, Qt::red)}}, screens, QDeadlineTimer(10000)));

    const auto backend = server.backend();
    EXPECT_FALSE(backend->set({{0, dir.filePath(QStringLiteral("missing.png"))}}, screens, QDeadlineTimer(10000)));
}

// At 4 bytes a pixel this root takes 2200 * 1400 * 4 = 12,320,000 bytes, while a core X request
// without the big-requests extension holds at most 262,140.
TEST(RootPixmapLarge, ARootLargerThanOneRequestArrivesIntact) {
    RootPixmapServer server(QSize(2200, 1400));
    if (server.display.isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
    QTemporaryDir dir;
    // Every row and column differs, so a misplaced or repeated chunk shows.
    QImage gradient(2200, 1400, QImage::Format_RGB32);
    // Red holds the low byte of y and blue that of x; green holds both high parts. As x >> 8 is at
    // most 8, below the factor 40, the parts never mix, and the largest green is 5 * 40 + 8 = 208.
    // Pixel (600, 300) becomes red 44, green 42, blue 88.
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(y & 0xff, (y >> 8) * 40 + (x >> 8), x & 0xff));
    const QString path = dir.filePath(QStringLiteral("gradient.png"));
    ASSERT_TRUE(gradient.save(path));

    const std::vector<ScreenInfo> screens{{QRect(0, 0, 2200, 1400), 1, {}}};
    ASSERT_TRUE(server.backend()->set({{0, path}}, screens, QDeadlineTimer(30000)));
    const QImage shown =
        RootPixmapPicture::pixmapImage(server.display, RootPixmapPicture::rootPixmap(server.display).value());
    ASSERT_EQ(shown.size(), gradient.size());
    // Counts the differences and checks once, since a broken transfer could otherwise print
    // millions of failures. The mask drops the top byte, which carries no colour.
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) wrong += (shown.pixel(x, y) & 0xffffff) != (gradient.pixel(x, y) & 0xffffff);
    EXPECT_EQ(wrong, 0);
}

// With 16 bits a pixel, the picture cannot be sent in the 32-bit layout it was loaded in. Pure
// colours make a wrong layout plain: swapped channels would turn red into blue. The halves meet at
// x = 80 and x = 240, and the samples lie on both sides of each.
TEST(RootPixmapDepth, SixteenBitServersGetTheirOwnPixelLayout) {
    RootPixmapServer server(QSize(320, 240), 16);
    if (server.display.isEmpty()) GTEST_SKIP() << "Xvfb could not be started";
    QTemporaryDir dir;
    const std::vector<ScreenInfo> screens{{QRect(0, 0, 160, 240), 1, {}}, {QRect(160, 0, 160, 240), 1, {}}};
    const QString left = writeSplit(dir.filePath(QStringLiteral("l.png")), {160, 240}, Qt::red, Qt::green);
    const QString right = writeSplit(dir.filePath(QStringLiteral("r.png")), {160, 240}, Qt::blue, Qt::white);
    ASSERT_TRUE(server.backend()->set({{0, left}, {1, right}}, screens, QDeadlineTimer(10000)));
    const QImage shown =
        RootPixmapPicture::pixmapImage(server.display, RootPixmapPicture::rootPixmap(server.display).value());
    ASSERT_EQ(shown.size(), QSize(320, 240));
    EXPECT_TRUE(sameColour(shown.pixel(10, 10), Qt::red));
    EXPECT_TRUE(sameColour(shown.pixel(120, 10), Qt::green));
    EXPECT_TRUE(sameColour(shown.pixel(170, 230), Qt::blue));
    EXPECT_TRUE(sameColour(shown.pixel(310, 230), Qt::white));
}

}  // namespace
