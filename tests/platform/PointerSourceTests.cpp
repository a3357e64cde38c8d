#include "platform/PointerSource.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Real input through the XTEST extension, as a mouse would make it.
bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool canFakeInput() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// A corner where no other test keeps a window.
const QPoint corner(1900, 1060);

}  // namespace

TEST(SystemPointerSource, ReadsRawMotionAndPressesFromTheServer) {
    if (!canFakeInput())
        GTEST_SKIP() << "needs an X server and xdotool";
    SystemPointerSource source;
    ASSERT_TRUE(source.readsRawEvents());
    QSignalSpy moved(&source, &PointerSource::moved);
    QSignalSpy pressed(&source, &PointerSource::pressed);

    // A warp is no motion of the device; moving from there is.
    ASSERT_TRUE(xdotool({"mousemove", QString::number(corner.x()), QString::number(corner.y())}));
    ASSERT_TRUE(xdotool({"mousemove_relative", "--", "2", "2"}));
    ASSERT_TRUE(moved.wait(5000));
    const QPoint at = corner + QPoint(2, 2);
    EXPECT_EQ(source.position(), at);

    moved.clear();
    ASSERT_TRUE(xdotool({"click", "3"}));  // right button: a press, no move
    ASSERT_TRUE(pressed.wait(5000));
    EXPECT_EQ(pressed.takeFirst().at(0).toPoint(), at);
    EXPECT_TRUE(moved.isEmpty());

    // Scroll wheel clicks are neither presses nor moves.
    ASSERT_TRUE(xdotool({"click", "4"}));
    EXPECT_FALSE(pressed.wait(300));
    EXPECT_TRUE(moved.isEmpty());

    ASSERT_TRUE(xdotool({"click", "1"}));  // left: a press, and its release tracks
    ASSERT_TRUE(pressed.wait(5000));
    if (moved.isEmpty()) {
        EXPECT_TRUE(moved.wait(5000));
    }
}

TEST(SystemPointerSource, SharedSourceCanBeReplaced) {
    struct Still final : PointerSource {
        QPoint position() const override { return {3, 4}; }
    } still;
    PointerSource::setShared(&still);
    EXPECT_EQ(&PointerSource::shared(), &still);
    EXPECT_EQ(PointerSource::shared().position(), QPoint(3, 4));
    PointerSource::setShared(nullptr);
    EXPECT_NE(&PointerSource::shared(), &still);
}
