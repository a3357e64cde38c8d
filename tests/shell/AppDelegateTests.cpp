/*
 * Drives AppDelegate through launch, reopening, store changes, sleep, screen changes and quitting,
 * and tests the shuffle delay calculation by itself. The harness's fakes write their calls to
 * h.log in order, so many tests compare that list, clearing it after launch() to see only what
 * follows. Time is virtual: advance() moves it and fires the timers that fall due. Stored values
 * steer the launch: "onboarded" chooses between the edge handle and the first-run window, and
 * "lastServed" is the date the shuffle interval counts from.
 */
#include "ShellFakes.h"

#include "platform/SystemEvents.h"
#include "shell/AppDelegate.h"
#include "shell/Lifecycle.h"
#include "shell/ShuffleSchedule.h"
#include "shell/StatusItem.h"
#include "shell/StatusMenu.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <QApplication>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The defaults key for the date of the last shuffle. Tests write it before launch() to imitate an
// earlier run.
const QString lastServed = QStringLiteral("lastServed");

class AppDelegateTest : public ::testing::Test {
protected:
    ShellHarness h;
    // Declared after the harness so that it is destroyed first, while the store it was given still
    // exists.
    std::unique_ptr<AppDelegate> delegate;

    void onboarded(bool value) { h.defaults->set(QStringLiteral("onboarded"), value); }
    // Called by each test rather than from SetUp(), because stored values such as the interval
    // must be in place before the delegate reads them.
    void launch() {
        delegate = std::make_unique<AppDelegate>(h.store.get());
        delegate->applicationDidFinishLaunching();
    }
    QDateTime now() const { return h.time.wallNow(); }
    std::optional<QDateTime> served() { return h.defaults->dateValue(lastServed); }
    void advance(double seconds) { h.time.advance(seconds); }
};

TEST_F(AppDelegateTest, LaunchWhenOnboardedInstallsTheHandleThenRefreshes) {
    onboarded(true);
    launch();
    EXPECT_EQ(h.log.calls, (QStringList{"edge.install", "wallpaper.refresh"}));
    EXPECT_TRUE(h.edge.isInstalled());
    ASSERT_NE(delegate->statusMenu(), nullptr);
    ASSERT_NE(delegate->statusItem(), nullptr);
}

TEST_F(AppDelegateTest, TheStatusItemCarriesTheMenuAndALeftClickOpensIt) {
    onboarded(true);
    launch();
    QSystemTrayIcon* tray = delegate->statusItem()->trayIcon();
    EXPECT_EQ(tray->toolTip(), QStringLiteral("Tobrenvalt"));
    EXPECT_EQ(tray->contextMenu(), delegate->statusMenu()->menu());
    EXPECT_FALSE(tray->icon().isNull());
    // Emitting the signal stands in for a click on the tray icon. The menu may open only on the
    // next turn of the event loop, which h.turn() supplies.
    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(delegate->statusMenu()->menu()->isVisible()) << "one turn later";
    h.turn();
    EXPECT_TRUE(delegate->statusMenu()->menu()->isVisible());
    delegate->statusMenu()->menu()->hide();
}

TEST_F(AppDelegateTest, AFirstLaunchOpensTheFirstRunWindowAfterTheStatusItem) {
    bool hadStatusItem = false;
    // The log has no entry for the status item, so its presence is recorded at the moment the
    // first-run window shows. A check after launch() could not tell the order.
    h.firstRun.onShow = [&] { hadStatusItem = AppDelegate::instance() && AppDelegate::instance()->statusItem(); };
    launch();
    EXPECT_EQ(h.log.calls, (QStringList{"wallpaper.refresh", "firstRun.show"}));
    EXPECT_FALSE(h.edge.isInstalled());
    EXPECT_TRUE(hadStatusItem);
}

TEST_F(AppDelegateTest, AppliesReachTheWallpaper) {
    launch();
    h.log.calls.clear();
    h.store->applyToDesktop(std::nullopt, true, std::nullopt, true);
    h.store->newWallpaper();
    EXPECT_EQ(h.log.calls, (QStringList{"wallpaper.apply(true)", "wallpaper.apply(false)"}));
}

TEST_F(AppDelegateTest, ReopenShowsTheFirstRunUntilOnboardedThenTheEditor) {
    launch();
    h.log.calls.clear();
    delegate->applicationShouldHandleReopen();
    EXPECT_EQ(h.log.calls, QStringList{"firstRun.show"});

    // The delegate launched without installing the edge and is not told of this change, so
    // reopening has to read the value again and install the edge before opening it.
    onboarded(true);
    h.log.calls.clear();
    delegate->applicationShouldHandleReopen();
    EXPECT_EQ(h.log.calls, (QStringList{"edge.install", "edge.mode(open)"}));
    delegate->applicationShouldHandleReopen();
    EXPECT_EQ(h.log.count("edge.install"), 1) << "installed once";
}

TEST_F(AppDelegateTest, QuitRestoresThenSavesThenFlushesOnce) {
    launch();
    // Virtual time does not move after this, so the look's delayed save is still waiting when the
    // quit begins.
    h.store->setLook(Look::random(std::nullopt));
    const Look last = h.store->look();
    h.log.calls.clear();
    delegate->applicationWillTerminate();
    EXPECT_EQ(h.log.calls, (QStringList{"firstRun.restore", "wallpaper.flush"}));
    EXPECT_TRUE(Lifecycle::isTerminating());
    // The debounced save was still pending: it is written at once.
    const Defaults onDisk(h.defaults.path());
    ASSERT_TRUE(onDisk.dataValue(QStringLiteral("look")));
    EXPECT_EQ(Look::fromJson(*onDisk.dataValue(QStringLiteral("look"))), last);
    // A second termination call must not flush again.
    delegate->applicationWillTerminate();
    EXPECT_EQ(h.log.count("wallpaper.flush"), 1);
}

TEST_F(AppDelegateTest, AQuitRequestNeverClosesWindowsAsTheUserWould) {
    launch();
    // Counts close events and accepts them, so a quit that closed windows as a user does would
    // show in both the count and the visibility.
    struct Window : QWidget {
        int closes = 0;
        void closeEvent(QCloseEvent* event) override {
            ++closes;
            event->accept();
        }
    } window;
    window.show();
    // Queued so that it runs inside exec(); a quit requested before the loop starts would not end
    // it.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    // The watchdog only ends a broken run; a working one returns at once.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    // Zero means the quit request ended the loop; the watchdog would give 1.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Lifecycle::isTerminating());
}

TEST_F(AppDelegateTest, StoreChangesActOnlyOnWhatReallyChanged) {
    launch();
    h.log.calls.clear();
    h.store->setShuffleMinutes(60);
    ASSERT_TRUE(served());
    EXPECT_EQ(*served(), now());
    EXPECT_TRUE(delegate->hasShuffleTimer());

    // Choosing the same interval later keeps the date and the due time.
    advance(600);
    // With 600 of the 3600 seconds gone, 3000 must remain. Treating this as a new choice would
    // reset the date and put the due time back to 3600.
    h.store->setShuffleMinutes(60);
    EXPECT_EQ(*served(), now().addSecs(-600));
    EXPECT_DOUBLE_EQ(h.time.nextDue(), h.time.mediaNow() + 3000);

    // The edge and the hidden flag are each first set to a value that must count as no change,
    // then to one that must act.
    h.store->setEdge(Edge::left);
    EXPECT_EQ(h.log.count("edge.rebuild"), 0);
    h.store->setEdge(Edge::right);
    EXPECT_EQ(h.log.count("edge.rebuild"), 1);
    h.store->setHandleHidden(false);
    EXPECT_EQ(h.log.count("edge.mode(handle)"), 0);
    // Opened first, so that hiding the handle has a mode to change back from.
    h.edge.setMode(EdgeService::Mode::open);
    h.store->setHandleHidden(true);
    EXPECT_EQ(h.log.count("edge.mode(handle)"), 1);
    EXPECT_EQ(h.edge.mode(), EdgeService::Mode::handle);
}

// A table of cases for the pure calculation, with the current time passed in, so no clock or timer
// is involved.
TEST(ShuffleDelay, IsDueAtLastServedPlusTheIntervalAndAtLeastASecondAway) {
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    struct Case {
        const char* name;
        QDateTime lastServed;
        int64_t minutes;
        double seconds;
        // True when the wait was cut to maximumTimerDelay, so the timer firing does not yet mean
        // that a shuffle is due. Raising a short wait to one second does not set it.
        bool clamped;
    };
    // Served 20 minutes ago with an hourly interval leaves 3600 - 1200 = 2400 seconds. An interval
    // of -5 minutes was due five minutes ago, so it gets the one-second minimum. The 2^60 minutes
    // would overflow 64 bits once turned into seconds, yet must still end at the upper limit.
    const Case cases[] = {
        {"served now, hourly", now, 60, 3600, false},
        {"served 20 min ago, hourly", now.addSecs(-1200), 60, 2400, false},
        {"served 2 days ago, daily", now.addDays(-2), 1440, 1, false},
        {"due exactly now", now.addSecs(-3600), 60, 1, false},
        {"due in half a second", now.addMSecs(-3600 * 1000 + 500), 60, 1, false},
        {"due in 1.25 s", now.addMSecs(-3600 * 1000 + 1250), 60, 1.25, false},
        {"a month away", now, 60 * 24 * 30, maximumTimerDelay, true},
        {"a stored interval beyond any timer", now, int64_t(1) << 60, maximumTimerDelay, true},
        {"served in the future", now.addDays(400), 60, maximumTimerDelay, true},
        {"negative interval", now, -5, 1, false},
    };
    for (const Case& c : cases) {
        const ShuffleDelay delay = shuffleDelay(c.lastServed, c.minutes, now);
        EXPECT_DOUBLE_EQ(delay.seconds, c.seconds) << c.name;
        EXPECT_EQ(delay.clamped, c.clamped) << c.name;
        // Qt timers can take their interval as an int of milliseconds, so the result must fit one.
        EXPECT_LE(delay.seconds * 1000, double(std::numeric_limits<int>::max())) << c.name;
    }
}

TEST_F(AppDelegateTest, NoTimerRunsWhileTheIntervalIsNever) {
    launch();
    EXPECT_FALSE(delegate->hasShuffleTimer());
    EXPECT_FALSE(served());
    // More than a day passes, so a timer left running at any hourly or daily interval would have
    // served by now.
    advance(100000);
    EXPECT_FALSE(h.store->desktop().has_value());
}

TEST_F(AppDelegateTest, EveryHourServesAnHourAfterChoosingIt) {
    launch();
    h.store->setShuffleMinutes(60);
    advance(3599);
    EXPECT_FALSE(h.store->desktop().has_value());
    advance(1);
    ASSERT_TRUE(h.store->desktop().has_value());
    EXPECT_EQ(*served(), now());
    const Look first = *h.store->desktop();
    advance(3599);
    EXPECT_EQ(*h.store->desktop(), first);
    advance(1);
    EXPECT_NE(*h.store->desktop(), first);
    // Two servings leave one entry in the history: the first found no desktop look to replace.
    EXPECT_EQ(h.store->desktopHistory().size(), 1u);
}

TEST_F(AppDelegateTest, AnOverdueScheduleFiresOneSecondAfterLaunch) {
    h.store->setShuffleMinutes(1440);
    // The daily shuffle fell due a day ago, so the delay is the one-second minimum rather than
    // zero.
    h.defaults->set(lastServed, h.time.wallNow().addDays(-2));
    launch();
    advance(0.999);
    EXPECT_FALSE(h.store->desktop().has_value());
    advance(0.001);
    ASSERT_TRUE(h.store->desktop().has_value());
    EXPECT_EQ(*served(), now());
    const double firedAt = h.time.mediaNow();
    advance(1);  // past the working look's debounced save
    // The next day counts from the actual serving, not from the date it was originally due.
    EXPECT_DOUBLE_EQ(h.time.nextDue(), firedAt + 86400);
}

TEST_F(AppDelegateTest, AMissingOrWrongKindLastServedCountsFromNow) {
    h.store->setShuffleMinutes(60);
    // A string where a date belongs. Launch must replace it with the current time and wait a full
    // hour, not treat the shuffle as overdue.
    h.defaults->set(lastServed, QStringLiteral("yesterday"));
    launch();
    ASSERT_TRUE(served());
    EXPECT_EQ(*served(), now());
    EXPECT_DOUBLE_EQ(h.time.nextDue(), h.time.mediaNow() + 3600);
}

TEST_F(AppDelegateTest, ALongDelayIsCheckedAgainWhenTheTimerFires) {
    const int64_t month = 60 * 24 * 30;
    h.store->setShuffleMinutes(month);
    h.defaults->set(lastServed, h.time.wallNow());
    launch();
    // Thirty days are 2,592,000 seconds, more than one timer may wait, so the first timer runs
    // only to the limit.
    EXPECT_DOUBLE_EQ(h.time.nextDue(), h.time.mediaNow() + maximumTimerDelay);
    advance(maximumTimerDelay);
    EXPECT_FALSE(h.store->desktop().has_value()) << "not due yet";
    EXPECT_TRUE(delegate->hasShuffleTimer());
    // The second timer must cover just the remainder. This stops half a second short of the full
    // month, and the next step completes it.
    advance(month * 60.0 - maximumTimerDelay - 0.5);
    EXPECT_FALSE(h.store->desktop().has_value());
    advance(0.5);
    EXPECT_TRUE(h.store->desktop().has_value());
}

TEST_F(AppDelegateTest, SleepFlushesAndWakeRefreshesAndReschedules) {
    h.store->setShuffleMinutes(60);
    h.defaults->set(lastServed, h.time.wallNow());
    launch();
    h.log.calls.clear();
    // True announces sleep and false the wake-up. The flush has to come before the machine stops.
    delegate->systemEvents()->prepareForSleep(true);
    EXPECT_EQ(h.log.calls, QStringList{"wallpaper.flush"});
    // The machine slept through the due time: the media clock stood still,
    // the wall clock did not.
    VirtualTime later(h.time.mediaNow(), h.time.wallNow().addSecs(7200));
    {
        // Makes the later clock current, so the timer set on waking belongs to it and is advanced
        // through it. The shuffle was due after 3600 seconds and 7200 have passed, hence the
        // one-second delay.
        VirtualTime::Scope scope(later);
        delegate->systemEvents()->prepareForSleep(false);
        EXPECT_EQ(h.log.calls, (QStringList{"wallpaper.flush", "wallpaper.refresh"}));
        EXPECT_DOUBLE_EQ(later.nextDue(), later.mediaNow() + 1);
        later.advance(1);
        EXPECT_TRUE(h.store->desktop().has_value());
    }
}

TEST_F(AppDelegateTest, ScreenChangesRebuildThePanelAndRefresh) {
    launch();
    h.log.calls.clear();
    // Emitted by hand, so no screen has to change. The panel is rebuilt before the wallpaper
    // refreshes.
    Q_EMIT delegate->systemEvents()->screensChanged();
    EXPECT_EQ(h.log.calls, (QStringList{"edge.rebuild", "wallpaper.refresh"}));
}

TEST_F(AppDelegateTest, AWorkspaceSwitchReassertsThePictures) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    launch();
    ASSERT_TRUE(delegate->systemEvents()->watchesWorkspaces());
    // A connection of its own makes the change arrive from another client, as a window manager's
    // would.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* name = "_NET_CURRENT_DESKTOP";
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    // A value no other test uses, so it is a real change.
    const uint32_t desktop = uint32_t(QCoreApplication::applicationPid() % 1000 + 7);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &desktop);
    // The reply to this request comes only after the server has handled the property change before
    // it, so disconnecting cannot lose the change.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    free(atom);
    xcb_disconnect(c);
    // Creating the spy after the change is early enough, since no event loop runs until wait().
    QSignalSpy spaces(delegate->systemEvents(), &SystemEvents::activeSpaceChanged);
    ASSERT_TRUE(spaces.wait(5000));
    // Tests beside this one may switch workspaces on the same server too.
    EXPECT_GE(h.log.count("wallpaper.reassert"), 1);
}

TEST_F(AppDelegateTest, WindowsComingAndGoingRecheckTheDesktopAtMostOnceASecond) {
    launch();
    for (int burst = 0; burst < 3; ++burst)
        Q_EMIT delegate->systemEvents()->windowsChanged();
    advance(0.9);
    EXPECT_EQ(h.log.count("wallpaper.recheck"), 0);
    // This signal at 0.9 seconds must not restart the wait. The recheck comes at 1.0, a second
    // after the first signal; a restarted wait would put it at 1.9.
    Q_EMIT delegate->systemEvents()->windowsChanged();
    advance(0.1);
    EXPECT_EQ(h.log.count("wallpaper.recheck"), 1);
    // Once a recheck has run, a new signal begins a new one-second wait.
    Q_EMIT delegate->systemEvents()->windowsChanged();
    advance(1);
    EXPECT_EQ(h.log.count("wallpaper.recheck"), 2);
}

}  // namespace
