/*
 * Drives the first-run window through the ways it can end and checks what is left in the store,
 * the settings and the edge handle. The third primary() press from step 0 is the serve: it hands
 * the chosen look to the desktop, and from then on a close or quit restores nothing. A close
 * before that gives the working look back and fills in a missing desktop look. A quit needs two
 * things before the window closes: the restore call and the quitting flag that isQuitting reads.
 * open() reuses an existing FirstRun, so a test that wants a fresh one resets firstRun first.
 */
#include "OnboardingFixture.h"

#include "onboarding/Footer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using FirstRunLifecycle = OnboardingFixture;

// Every way a first run ends, through the real window and store.

TEST_F(FirstRunLifecycle, ServeThenLetsEatLeavesTheServedLookAndPeeksTheHandle) {
    store.setLook(usersOwnLook());
    open();
    primary(3);  // Start cooking, Next, Serve it
    ASSERT_EQ(view().step(), 3);
    primary();  // Let's eat
    // No event loop runs here, so the deferred deletion of the finished window has to be delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(store.look(), bowlLook("Tomato Bisque"));
    ASSERT_FALSE(store.history().empty());
    EXPECT_EQ(store.history().back(), usersOwnLook()) << "Undo returns to the look from before";
    EXPECT_EQ(store.desktop(), bowlLook("Tomato Bisque"));
    EXPECT_TRUE(onboarded());
    EXPECT_TRUE(edge.isInstalled());
    EXPECT_EQ(edge.installs, 1);
    EXPECT_EQ(edge.peeks, std::vector<double>{3.5});
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::accessory);
}

TEST_F(FirstRunLifecycle, ServeThenCloseKeepsWhatTheStepsLeftAndDoesNotPeek) {
    store.setLook(usersOwnLook());
    open();
    primary(3);
    // Walking back from step 3 changes the working look on the way, because step 0 restarts the
    // show. That pulls the working look (Miso Tide) apart from the served one (Tomato Bisque), so
    // the checks can tell which of the two the close touched.
    view().setStep(2);
    view().setStep(1);
    view().setStep(0);  // the slide show starts again with the first look
    time.advance(2.8);  // and moves on to the second
    ASSERT_EQ(store.look(), bowlLook("Miso Tide"));
    closeWindow();

    EXPECT_EQ(store.look(), bowlLook("Miso Tide")) << "nothing is restored after serving";
    EXPECT_EQ(store.desktop(), bowlLook("Tomato Bisque"));
    EXPECT_TRUE(onboarded());
    EXPECT_EQ(edge.installs, 1);
    EXPECT_TRUE(edge.peeks.empty());
}

TEST_F(FirstRunLifecycle, ClosedBeforeServingWithoutADesktopLookGetsTheLastPickedStarterLook) {
    struct Case {
        const char* name;
        bool motion;
        std::function<void(OnboardingFixture&)> steps;
        const char* desktop;
    };
    const std::vector<Case> cases = {
        {"closed on step 0 at once", true, [](OnboardingFixture&) {}, "Tomato Bisque"},
        {"still chosen", false, [](OnboardingFixture&) {}, "Tomato Bisque"},
        {"Borscht picked, then back to step 1", true,
         [](OnboardingFixture& f) {
             // Two presses lead from step 0 to step 2, where the pick is made, and goBack() then
             // leaves the window on step 1. The pick has to survive that step change to reach the
             // desktop.
             f.primary(2);
             f.view().pickBowl(*bowlWithId(QStringLiteral("Borscht")));
             f.view().goBack();
         },
         "Borscht"},
        {"the slide show does not pick", true, [](OnboardingFixture& f) { f.time.advance(2.8 * 3); },
         "Tomato Bisque"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store. Dropping the old FirstRun makes open() build a new one with
        // no pick carried over, and clearing the desktop undoes what the previous case's close put
        // there.
        firstRun.reset();
        store.setDesktop(std::nullopt);
        store.setLook(usersOwnLook());
        store.setMotion(c.motion);
        open();
        c.steps(*this);
        closeWindow();
        EXPECT_EQ(store.look(), usersOwnLook());
        EXPECT_EQ(store.desktop(), bowlLook(c.desktop));
        EXPECT_EQ(store.appliedMotion(), c.motion);
        EXPECT_TRUE(store.desktopHistory().empty());
        EXPECT_TRUE(onboarded());
        EXPECT_TRUE(edge.isInstalled());
        EXPECT_TRUE(edge.peeks.empty());
    }
}

TEST_F(FirstRunLifecycle, ClosedBeforeServingWithADesktopLookLeavesTheDesktopAlone) {
    const Look desktop = bowlLook("Green Curry");
    store.applyToDesktop(desktop, true, false, false);
    // The setup call above may have recorded an apply of its own. Clearing the list lets the empty
    // check below speak for the first run alone.
    applies.clear();
    store.setLook(usersOwnLook());
    open();
    time.advance(2.8);
    closeWindow();
    EXPECT_EQ(store.look(), usersOwnLook());
    EXPECT_EQ(store.desktop(), desktop);
    EXPECT_TRUE(store.desktopHistory().empty());
    EXPECT_TRUE(applies.empty());
    EXPECT_TRUE(onboarded());
    EXPECT_TRUE(edge.isInstalled());
}

TEST_F(FirstRunLifecycle, QuittingWhileOpenRestoresTheLookAndWritesNothingElse) {
    store.setLook(usersOwnLook());
    open();
    time.advance(2.8);
    ASSERT_NE(store.look(), usersOwnLook());

    // The quit steps: the restore, then Qt closing the windows of a program
    // that quits.
    firstRun->restoreLookIfOnboardingAbandoned();
    // The flag must be set before the close. Without it the window would run its ordinary close
    // steps, which write "onboarded", install the edge handle and give the desktop a look.
    quitting = true;
    closeWindow();

    EXPECT_EQ(store.look(), usersOwnLook());
    EXPECT_EQ(writesOf("onboarded"), 0);
    EXPECT_FALSE(store.desktop());
    EXPECT_FALSE(edge.isInstalled());
}

TEST_F(FirstRunLifecycle, QuittingAfterServingKeepsWhatTheStepsLeft) {
    store.setLook(usersOwnLook());
    open();
    primary(3);
    view().goBack();
    view().pickBowl(*bowlWithId(QStringLiteral("Split Pea")));  // picked, not served
    // The same quit steps as for an unserved run, but the serve has already happened, so the
    // restore leaves the working look at Split Pea. The finishing steps are still skipped:
    // "onboarded" is not written and the handle is not installed.
    firstRun->restoreLookIfOnboardingAbandoned();
    quitting = true;
    closeWindow();

    EXPECT_EQ(store.look(), bowlLook("Split Pea"));
    EXPECT_EQ(store.desktop(), bowlLook("Tomato Bisque"));
    EXPECT_EQ(writesOf("onboarded"), 0);
    EXPECT_FALSE(edge.isInstalled());
}

TEST_F(FirstRunLifecycle, ShowingAgainFrontsTheOpenWindowAndChangesNothing) {
    store.setLook(usersOwnLook());
    open();
    OnboardingWindow* first = window();
    // Serving makes Tomato Bisque the working look. If showing the window again captured the look
    // from before a second time, it would take that one and the comparison with the saved value
    // would fail.
    primary(3);
    const std::optional<Look> before = firstRun->lookBeforeOnboarding();
    open();
    EXPECT_EQ(window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(view().step(), 3);
    EXPECT_TRUE(firstRun->onboardingServed());
    EXPECT_EQ(firstRun->lookBeforeOnboarding(), before);
    EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
    int onboardingWindows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        onboardingWindows += qobject_cast<OnboardingWindow*>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(onboardingWindows, 1);
}

TEST_F(FirstRunLifecycle, TheWindowIsAFixedTitledNormalWindowCentredWithATaskbarEntryWhileOpen) {
    open();
    OnboardingWindow* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tobrenvalt"));
    EXPECT_EQ(w->size(), QSize(880, 560));
    EXPECT_EQ(w->minimumSize(), QSize(880, 560));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(w->maximumSize(), QSize(880, 560));
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_EQ(w->windowType(), Qt::Window);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::regular);
    closeWindow();
    EXPECT_EQ(AppPresence::shared().policy(), AppPresence::Policy::accessory);
}

TEST_F(FirstRunLifecycle, CloseButtonAndCtrlWRunTheCloseStepsOnce) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+W" : "close button");
        firstRun.reset();
        writes.clear();
        // Both counters and the installed state go back to zero so that the second way of closing
        // is measured from the same start as the first.
        edge.setInstalled(false);
        edge.installs = 0;
        open();
        QPointer<OnboardingWindow> w = window();
        if (byKey)
            QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
        else
            w->close();
        // The guarded pointer is still set because close() only schedules the deletion. In this
        // gap a second close can reach the window, and it must not write "onboarded" or install
        // the handle again.
        ASSERT_TRUE(w);  // deleted on the next turn
        w->close();      // a second close of the same window
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w) << "the closed window (and its live preview) is gone";
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(writesOf("onboarded"), 1);
        EXPECT_EQ(edge.installs, 1);
    }
}

TEST_F(FirstRunLifecycle, ChosenStarterLookOutlivesTheWindow) {
    open();
    primary(2);
    view().pickBowl(*bowlWithId(QStringLiteral("Clam Chowder")));
    closeWindow();
    EXPECT_EQ(firstRun->chosenBowlLook(), bowlLook("Clam Chowder"));
    // A later first run starts its list at the first entry again, but the
    // chosen look stays until something is picked.
    store.setDesktop(std::nullopt);
    // The same FirstRun opens a new window here. The list position belongs to the view and starts
    // over, while the chosen look is kept by the FirstRun.
    open();
    EXPECT_EQ(view().bowl(), QStringLiteral("Tomato Bisque"));
    EXPECT_EQ(firstRun->chosenBowlLook(), bowlLook("Clam Chowder"));
    EXPECT_FALSE(firstRun->onboardingServed());
}

}  // namespace
