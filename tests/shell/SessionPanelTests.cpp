// The edge panel and the desktop windows in real sessions: openbox, xfwm4,
// mutter and KWin on Xvfb, and mutter nested in Xvfb as a GNOME Wayland session
// runs it (the program on its XWayland). Clicks beside the handle must reach the window beneath,
// and no window of the program may ask for attention or take the focus.
#include "DesktopSession.h"

#include <gtest/gtest.h>

namespace {

using Kind = DesktopSession::Kind;
constexpr int waitMs = 20000;

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::openbox: return "openbox";
    case Kind::xfwm4: return "xfwm4";
    case Kind::mutterX11: return "mutterX11";
    case Kind::kwinX11: return "kwinX11";
    case Kind::mutter: return "mutter";
    }
    return "";
}

bool asksForAttention(const SessionWindow& w) {
    return w.urgent || w.states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION"));
}

class SessionPanel : public ::testing::TestWithParam<Kind> {};

}  // namespace

TEST_P(SessionPanel, ClicksBesideTheHandleReachTheWindowBeneathAndNothingAsksForAttention) {
    const Kind kind = GetParam();
    DesktopSession session(kind);
    if (!session.ready())
        GTEST_SKIP() << nameOf(kind) << ": " << session.whyNotReady().toStdString();

    // A terminal under the left edge, focused, and another window aside.
    const xcb_window_t terminal = session.openWindow(QStringLiteral("terminal"), QRect(0, 0, 700, 700));
    const xcb_window_t other = session.openWindow(QStringLiteral("other"), QRect(900, 500, 300, 200));
    const QRect terminalFrame = session.frameOf(terminal);
    ASSERT_TRUE(terminalFrame.contains(QPoint(100, 400))) << "the window manager put the terminal elsewhere";
    QTest::qWait(1000);  // the window manager's own focus on map comes first
    session.activate(terminal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.activeWindow() == terminal; }, waitMs));
    QTest::qWait(300);
    ASSERT_EQ(session.activeWindow(), terminal);

    session.start();
    ASSERT_TRUE(session.logs("launched")) << session.log.constData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.panel().has_value(); }, waitMs)) << session.log.constData();
    if (kind == Kind::mutter) {
        // mutter keeps a desktop window behind everything: the live wallpaper plays there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session.desktopWindows().empty(); }, waitMs));
        EXPECT_EQ(session.desktopWindows().front().frame, session.screenRect());
    }
    // Mapped without taking the focus; and the window manager's own marks
    // (mutter marks a window that maps below the focused one) are taken back.
    QTest::qWait(500);
    EXPECT_EQ(session.activeWindow(), terminal) << "a window of the program took the focus when it mapped";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const SessionWindow& w : session.programWindows())
                if (asksForAttention(w))
                    return false;
            return true;
        },
        5000));
    for (const SessionWindow& w : session.programWindows()) {
        EXPECT_FALSE(asksForAttention(w)) << w.title.toStdString() << " " << w.states.join(' ').toStdString();
        EXPECT_EQ(w.userTime, 0u) << w.title.toStdString() << " maps asking for the focus";
    }

    // The panel's window covers the handle and not much more.
    const QRect panel = session.panel()->frame;
    const QPoint handle(30, 400);  // 12 + 18 from the left, the middle of an 800-pixel screen
    EXPECT_TRUE(panel.contains(handle)) << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height();
    EXPECT_LT(panel.width(), 100);
    EXPECT_LT(panel.height(), 100);

    // A click beside the handle reaches the terminal, as it would without us.
    session.activate(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.activeWindow() == other; }, waitMs));
    const int before = session.pressesOn(terminal);
    session.click(QPoint(handle.x() + 70, handle.y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.pressesOn(terminal) > before; }, waitMs))
        << "the click beside the handle did not reach the terminal";
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.activeWindow() == terminal; }, waitMs))
        << "the terminal was not focused by the click on it";
    // The handle stays above the window that has the focus, as it was when
    // the program started.
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.stackedAbove(session.panel()->id, terminal); }, 5000))
        << "the focused window covers the handle";

    // A click on the handle opens the quick column; the window follows it,
    // and the focus stays where it was.
    session.click(handle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.panel() && session.panel()->frame.height() > 240; }, waitMs));
    EXPECT_EQ(session.activeWindow(), terminal);
    // Beside the column, clicks still reach the terminal (and close the column).
    const int withColumn = session.pressesOn(terminal);
    session.click(QPoint(handle.x() + 250, handle.y() + 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.pressesOn(terminal) > withColumn; }, waitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.panel() && session.panel()->frame.height() < 100; }, waitMs))
        << "the column stayed open after a click elsewhere";

    // A window manager that marks the panel as demanding attention later
    // (as some do when a request of the program is refused) sees it taken back.
    if (kind == Kind::openbox) {
        session.addState(session.panel()->id, "_NET_WM_STATE_DEMANDS_ATTENTION");
        session.addState(other, "_NET_WM_STATE_DEMANDS_ATTENTION");
        // The other window keeps the mark: the window manager did set them.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return session.statesOf(other).contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")); },
            waitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return session.panel() && !asksForAttention(*session.panel()); }, waitMs));
    }
    EXPECT_EQ(session.program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionPanel, ::testing::Values(Kind::openbox, Kind::xfwm4, Kind::mutterX11, Kind::kwinX11, Kind::mutter),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(nameOf(info.param)); });
