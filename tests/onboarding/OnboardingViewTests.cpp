/*
 * Runs the onboarding view step by step and checks what each step shows and what it writes to the
 * store, the settings and the login item. The slide show of step 0 changes the working look
 * without picking anything; step 2 puts the picked look back, and the primary button there serves
 * it to the desktop. Timers, blends and the brand mark run on virtual time, so a test advances the
 * clock or calls runDue() before it reads a result. Several tests set the store or an override
 * before open(), because the opening itself reads them.
 */
#include "OnboardingFixture.h"

#include "onboarding/Footer.h"
#include "onboarding/HandleDemo.h"
#include "onboarding/OnboardingSteps.h"
#include "onboarding/PreviewPanel.h"
#include "onboarding/StepStack.h"
#include "onboarding/Switch.h"
#include "shell/BrandMark.h"
#include "shell/Links.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QTest>

namespace {

using OnboardingViewTest = OnboardingFixture;

// Reads the label itself, so the tests see the text the user sees and not the look it was derived
// from.
QString captionText(OnboardingView& view) { return view.previewPanel()->caption()->text(); }

// --- Slide show -------------------------------------------------------------

TEST_F(OnboardingViewTest, TheSlideShowShowsEachStarterLookInTurnEvery2Point8Seconds) {
    // Starting from a look that is no starter look makes the first change a real one, with
    // something to blend from.
    store.setLook(usersOwnLook());
    open();
    // The first look at once, blended from the user's own.
    EXPECT_EQ(store.look(), bowlLook("Tomato Bisque"));
    EXPECT_EQ(store.previous(), usersOwnLook());
    EXPECT_DOUBLE_EQ(store.transitionStart(), time.mediaNow());
    EXPECT_EQ(captionText(view()), QStringLiteral("Tomato Bisque"));

    const std::vector<Bowl>& bowls = starterBowls();
    // The loop runs one step past the last look, where i % bowls.size() is 0, to show that the
    // show wraps to the first. In each round 2.79 s must leave the old look and the further 0.01 s
    // completes the 2.8 s period.
    for (size_t i = 1; i <= bowls.size(); ++i) {
        time.advance(2.79);
        EXPECT_EQ(store.look(), bowls[i - 1].look) << "not before 2.8 s";
        time.advance(0.01);
        const Bowl& shown = bowls[i % bowls.size()];
        EXPECT_EQ(store.look(), shown.look) << shown.id.toStdString();
        EXPECT_DOUBLE_EQ(store.transitionStart(), time.mediaNow());
        EXPECT_EQ(captionText(view()), shown.id);
    }
    EXPECT_TRUE(store.history().empty()) << "the show makes no undo entries";
    EXPECT_EQ(view().bowl(), QStringLiteral("Tomato Bisque")) << "the show picks nothing";
}

TEST_F(OnboardingViewTest, TheSlideShowStopsOffStepZeroAndRestartsFromTheFirstLook) {
    open();
    time.advance(2.8 * 2);
    ASSERT_EQ(store.look(), bowlLook("Borscht"));
    view().setStep(1);
    // Thirty seconds is more than ten periods, so a timer left running would have changed the
    // look.
    time.advance(30);
    EXPECT_EQ(store.look(), bowlLook("Borscht")) << "leaving step 0 leaves the last look shown";
    EXPECT_FALSE(view().isSlideShowRunning());

    time.advance(1);
    // The return to step 0 comes at a moment that is no multiple of 2.8 s from the opening. The
    // next change is still a full 2.8 s later, so the period counts from the return and not from
    // the old schedule.
    view().setStep(0);
    EXPECT_EQ(store.look(), bowlLook("Tomato Bisque")) << "coming back starts again at once";
    time.advance(2.8);
    EXPECT_EQ(store.look(), bowlLook("Miso Tide"));
}

TEST_F(OnboardingViewTest, OpeningOnTheFirstLookStartsNoTransitionButTheShowMovesOn) {
    store.setLook(bowlLook("Tomato Bisque"));
    const double start = store.transitionStart();
    // Moves the media clock away from the recorded start. Without this a needless new transition
    // could carry the same time and go unnoticed.
    time.advance(5);
    open();
    EXPECT_EQ(store.transitionStart(), start);
    time.advance(2.8);
    EXPECT_EQ(store.look(), bowlLook("Miso Tide"));
}

TEST_F(OnboardingViewTest, TheCaptionIsEmptyWhileTheWorkingLookIsNoStarterLook) {
    store.setLook(usersOwnLook());
    open();
    // Leaving step 0 stops the show first, so nothing replaces the look that is set next.
    view().setStep(1);
    store.setLook(usersOwnLook());
    EXPECT_EQ(captionText(view()), QString());
    // The chip keeps its padding and background.
    EXPECT_EQ(view().previewPanel()->caption()->sizeHint(), QSize(16, 22));
}

// --- Steps and the footer ---------------------------------------------------

TEST_F(OnboardingViewTest, ReturnActsAsThePrimaryButtonAndBackGoesBackOneStep) {
    open();
    OnboardingWindow* w = window();
    Footer* footer = view().footer();
    struct Expect {
        int step;
        const char* title;
        const char* counter;
        const char* spoken;
    };
    const std::vector<Expect> steps = {{0, "Start cooking", "1 / 4", "Step 1 of 4"},
                                       {1, "Next", "2 / 4", "Step 2 of 4"},
                                       {2, "Serve it", "3 / 4", "Step 3 of 4"},
                                       {3, "Let's eat", "4 / 4", "Step 4 of 4"}};
    // Each round checks the current step and then presses Return to reach the next one. The last
    // round sends no key, because Return on step 3 would finish the run and take the window away
    // while the test still needs it.
    for (const Expect& e : steps) {
        SCOPED_TRACE(e.step);
        EXPECT_EQ(view().step(), e.step);
        EXPECT_EQ(view().steps()->current(), e.step);
        EXPECT_EQ(footer->primary()->title(), QString::fromUtf8(e.title));
        EXPECT_EQ(view().counter()->text(), QString::fromUtf8(e.counter));
        QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(view().counter());
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->text(QAccessible::Name), QString::fromUtf8(e.spoken));
        // Step 0 holds only the primary button across the column; later
        // steps put Back beside it.
        EXPECT_EQ(footer->back()->isVisible(), e.step >= 1);
        // Back and the gap beside it take 352 - 258 = 94 of the column's width.
        EXPECT_EQ(footer->primary()->width(), e.step == 0 ? 352 : 258);
        if (e.step < 3)
            QTest::keyClick(w, Qt::Key_Return);
    }
    EXPECT_TRUE(firstRun->onboardingServed()) << "Return on step 2 served";
    QTest::keyClick(w, Qt::Key_Backspace);  // no keyboard shortcut for Back
    EXPECT_EQ(view().step(), 3);
    footer->back()->click();
    EXPECT_EQ(view().step(), 2);
    footer->back()->click();
    footer->back()->click();
    EXPECT_EQ(view().step(), 0);
}

TEST_F(OnboardingViewTest, ReturnPressesThePrimaryButtonEvenWhileBackHasKeyboardFocus) {
    open();
    primary(1);
    Footer* footer = view().footer();
    // Keys sent to Back, as they are while it has keyboard focus.
    QTest::keyClick(footer->back(), Qt::Key_Return);
    EXPECT_EQ(view().step(), 2) << "Return went to the primary button";
    // From step 2 the focused Back button handles Space itself and leads to step 1. Had Space gone
    // to the primary button like Return, it would have served and led to step 3.
    QTest::keyClick(footer->back(), Qt::Key_Space);
    EXPECT_EQ(view().step(), 1) << "Space presses the focused button";
}

TEST_F(OnboardingViewTest, ReturnOnTheLastStepFinishes) {
    open();
    primary(3);
    // The keypad's Enter is a different key code from Return, so it needs its own check.
    QTest::keyClick(window(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(edge.peeks, std::vector<double>{3.5});
}

TEST_F(OnboardingViewTest, ServingPushesTheOldLookThenCommitsThenApplies) {
    store.setLook(usersOwnLook());
    store.setMotion(false);
    open();
    primary(2);
    view().pickBowl(*bowlWithId(QStringLiteral("Green Curry")));
    // What the desktop is handed, at the moment it is handed over.
    std::optional<Look> workingAtApply;
    std::vector<Look> historyAtApply;
    // The hook runs inside the primary() call below, while the store is handing the look over.
    // Copies taken at that moment prove the order; the same checks made afterwards would pass even
    // if the history were written last.
    onApply = [&] {
        workingAtApply = store.look();
        historyAtApply = store.history();
    };
    primary();
    EXPECT_EQ(view().step(), 3);
    EXPECT_TRUE(firstRun->onboardingServed());
    // One entry means one apply for the serve, and its value is the flag that the store passed to
    // onApply.
    ASSERT_EQ(applies, std::vector<bool>{true}) << "the desktop carries on from the preview's phase";
    EXPECT_EQ(workingAtApply, bowlLook("Green Curry"));
    EXPECT_EQ(historyAtApply, std::vector<Look>{usersOwnLook()});
    EXPECT_EQ(store.desktop(), bowlLook("Green Curry"));
    EXPECT_FALSE(store.appliedMotion()) << "Still was chosen";

    // Back and serve again: no second history entry for the old look, the
    // earlier desktop look goes onto the desktop history.
    view().goBack();
    view().pickBowl(*bowlWithId(QStringLiteral("Split Pea")));
    primary();
    // The old look is pushed again (the working look, Split Pea, differs
    // from it); the pick itself made no entry.
    EXPECT_EQ(store.history(), (std::vector<Look>{usersOwnLook(), usersOwnLook()}));
    EXPECT_EQ(store.desktop(), bowlLook("Split Pea"));
    // One entry after two serves: the first found no desktop look to put away, the second put away
    // Green Curry.
    EXPECT_EQ(store.desktopHistory(), std::vector<Look>{bowlLook("Green Curry")});

    store.undo();
    EXPECT_EQ(store.look(), usersOwnLook()) << "Undo returns to the look from before the first run";
}

TEST_F(OnboardingViewTest, ServingUntouchedServesTheFirstLookAnimatedWhenAnimatedIsChosen) {
    store.setMotion(true);
    open();
    // No pick is made on the way, so the serve falls back to the first starter look, and the
    // motion comes from the store.
    primary(3);
    EXPECT_EQ(store.desktop(), bowlLook("Tomato Bisque"));
    EXPECT_TRUE(store.appliedMotion());
}

// --- Step 2 -----------------------------------------------------------------

TEST_F(OnboardingViewTest, PickingAStarterLookMarksItsRowAndBlendsToIt) {
    open();
    time.advance(2.8);  // the show is on Miso Tide
    primary(2);
    BowlStep* step = view().bowlStep();
    // Coming to step 2 puts the chosen look back.
    EXPECT_EQ(store.look(), bowlLook("Tomato Bisque"));
    // Collects the chosen rows and checks on the way that the accessible name and selected state
    // agree with each row. It returns a value, so it must use EXPECT: the ASSERT macros leave with
    // a plain return and compile only in functions that return void.
    auto chosenRows = [&] {
        QStringList chosen;
        for (BowlRow* row : step->rows()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(row);
            EXPECT_EQ(a->text(QAccessible::Name), row->bowlId());
            EXPECT_EQ(a->state().selected, row->isChosen());
            if (row->isChosen())
                chosen << row->bowlId();
        }
        return chosen;
    };
    EXPECT_EQ(chosenRows(), QStringList{"Tomato Bisque"});
    EXPECT_EQ(step->dividerCount(), 5);
    EXPECT_EQ(step->rows()[5]->stripes().size(), 2u);  // Clam Chowder: Paper
    EXPECT_EQ(step->rows()[2]->stripes().size(), 4u);  // Borscht: Bloom
    EXPECT_EQ(step->rows()[0]->stripes().size(), 5u);  // Tomato Bisque: Ember

    // The row already chosen, with its look showing: no new transition.
    time.advance(1);
    // One second has passed since the last change, so a new transition would have a different
    // start time and show up in the comparison.
    const double start = store.transitionStart();
    step->rows()[0]->click();
    EXPECT_EQ(store.transitionStart(), start);

    QTest::mouseClick(step->rows()[2], Qt::LeftButton);
    EXPECT_EQ(chosenRows(), QStringList{"Borscht"});
    EXPECT_EQ(store.look(), bowlLook("Borscht"));
    EXPECT_DOUBLE_EQ(store.transitionStart(), time.mediaNow());
    // The pick reaches the FirstRun as well as the working look, and it makes no undo entry; that
    // is left to the serve.
    EXPECT_EQ(firstRun->chosenBowlLook(), bowlLook("Borscht"));
    EXPECT_TRUE(store.history().empty());
}

// The cases follow one rule: the preview is frozen when Reduce Motion is on, or when motion is off
// and the step is 2 or later. So motion off leaves step 1 moving and freezes step 2, while Reduce
// Motion freezes step 0 even with motion on.
TEST_F(OnboardingViewTest, TheMotionChoiceWritesTheStoreAndFreezesThePreviewFromStep2On) {
    struct Case {
        int step;
        bool motion;
        bool reduce;
        bool frozen;
    };
    const std::vector<Case> cases = {
        {0, false, false, false}, {1, false, false, false}, {2, false, false, true}, {3, false, false, true},
        {2, true, false, false},  {0, true, true, true},    {3, true, true, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " motion " << c.motion << " reduce " << c.reduce);
        MotionPreference::setOverride(c.reduce);
        // Goes to another step first so that the setStep() below is a real change. The first case
        // asks for step 0, where the window already is after opening.
        view().setStep(c.step == 0 ? 1 : 0);
        store.setMotion(c.motion);
        view().setStep(c.step);
        EXPECT_EQ(view().previewPanel()->isFrozen(), c.frozen);
    }
    // The picker on step 2 writes the store at once.
    MotionPreference::setOverride(false);
    view().setStep(2);
    store.setMotion(true);
    // Segment 0 stands for motion off and segment 1 for motion on. The preview has to follow a
    // click without a step change, and the setting is in the defaults without any time passing.
    Segmented<bool>* picker = view().bowlStep()->motionPicker();
    picker->segment(0)->click();
    EXPECT_FALSE(store.motion());
    EXPECT_TRUE(view().previewPanel()->isFrozen());
    EXPECT_EQ(defaults->boolValue(QStringLiteral("motion")), false);
    picker->segment(1)->click();
    EXPECT_TRUE(store.motion());
    EXPECT_FALSE(view().previewPanel()->isFrozen());
}

// --- Step 1 -----------------------------------------------------------------

TEST_F(OnboardingViewTest, ChoosingASideWritesTheEdgeAndMovesTheDemonstration) {
    int changes = 0;
    // Set before the window opens, so the count of 1 below also shows that opening and moving to
    // step 1 do not run the callback.
    store.onChange = [&] { ++changes; };
    open();
    primary();
    HandleDemo* demo = view().previewPanel()->demo();
    EXPECT_TRUE(demo->isVisible());
    EXPECT_EQ(demo->edge(), Edge::left);
    view().ladleStep()->edgePicker()->segment(1)->click();
    EXPECT_EQ(store.edge(), Edge::right);
    EXPECT_EQ(defaults->intValue(QStringLiteral("edge")), 1);
    EXPECT_EQ(changes, 1) << "the change callback runs as for the menus";
    EXPECT_EQ(demo->edge(), Edge::right);
    // A change made elsewhere (the tray menu) shows too.
    store.setEdge(Edge::left);
    EXPECT_EQ(view().ladleStep()->edgePicker()->selectedIndex(), 0);
    EXPECT_EQ(demo->edge(), Edge::left);
    // The demonstration shows on step 1 only.
    primary();
    EXPECT_FALSE(demo->isVisible());
    EXPECT_FALSE(demo->isTicking());
}

// --- Step 3 -----------------------------------------------------------------

TEST_F(OnboardingViewTest, OpenAtLoginFollowsTheLoginItemAndShowsItsRealStateAfterAFailure) {
    loginItem.enabled = true;
    open();
    primary(3);
    Switch* toggle = view().warmStep()->loginSwitch();
    EXPECT_TRUE(toggle->isOn()) << "read from the login item when the window was made";

    // The click changes the switch at once, but the login item is asked only when the queued work
    // runs. Each click therefore needs a runDue() before the login item's counters are read.
    toggle->click();
    EXPECT_FALSE(toggle->isOn());
    time.runDue();  // applied one turn later, outside the click
    EXPECT_EQ(loginItem.disables, 1);
    EXPECT_FALSE(loginItem.enabled);

    // From here the fake refuses. The request is still counted in enables, one alert appears, and
    // the switch that the click turned on goes back to off.
    loginItem.fail = true;
    toggle->click();
    time.runDue();
    EXPECT_EQ(loginItem.enables, 1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_FALSE(toggle->isOn()) << "the switch shows the real state";
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(toggle);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Open at login"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Off"));
    // Setting the switch back from code could queue a request just as a click does. This second
    // run would carry it out, and disables would then rise to 2.
    time.runDue();
    EXPECT_EQ(loginItem.disables, 1) << "putting the switch back asks nothing of the login item";
    EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(OnboardingViewTest, FreshBowlWritesTheIntervalAndAnOddStoredIntervalSelectsNothing) {
    // 30 is none of the values the three segments write (60, 1440 and 0), so the picker has no
    // segment to mark and must not round to a near one.
    store.setShuffleMinutes(30);
    open();
    primary(3);
    Segmented<int64_t>* picker = view().warmStep()->freshPicker();
    EXPECT_EQ(picker->selectedIndex(), -1);
    EXPECT_TRUE(picker->pillRect().isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(picker->segment(i))->state().selected);

    // Pairs of a segment and the minutes it writes. The last pair returns to the first segment, so
    // the selection is also seen moving back.
    const std::vector<std::pair<int, int64_t>> clicks = {{0, 60}, {1, 1440}, {2, 0}, {0, 60}};
    for (const auto& [segment, minutes] : clicks) {
        picker->segment(segment)->click();
        EXPECT_EQ(store.shuffleMinutes(), minutes);
        EXPECT_EQ(defaults->intValue(QStringLiteral("shuffleMinutes")), minutes);
        EXPECT_EQ(picker->selectedIndex(), segment);
        EXPECT_EQ(picker->pillRect(), picker->segmentRect(segment));
    }
}

TEST_F(OnboardingViewTest, TheMakerLinkOpensTheMakersAboutPage) {
    LinkRecorder recorder;
    // Sends https links to the recorder's "open" slot, so the click starts no browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    open();
    primary(3);
    QTest::mouseClick(view().warmStep()->makerLink(), Qt::LeftButton);
    // Removed before the checks, because a failed ASSERT leaves the test at once and the handler
    // would still point to the local recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl(QString::fromLatin1(Links::makerAboutPage)));
    EXPECT_EQ(recorder.opened.front().scheme(), QStringLiteral("https"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view().warmStep()->makerLink())->role(), QAccessible::Link);
}

// --- Reduce Motion and the steam ------------------------------------------

TEST_F(OnboardingViewTest, UnderReduceMotionNothingMoves) {
    // Set before opening so that the very first look already appears under Reduce Motion.
    MotionPreference::setOverride(true);
    store.setLook(usersOwnLook());
    open();
    EXPECT_EQ(store.look(), bowlLook("Tomato Bisque"));
    EXPECT_EQ(captionText(view()), QStringLiteral("Tomato Bisque"));
    EXPECT_TRUE(view().previewPanel()->isFrozen());
    // Seven slide-show periods fit into 20 s, so a running show would have moved on.
    time.advance(20);
    EXPECT_EQ(store.look(), bowlLook("Tomato Bisque")) << "no slide show";
    EXPECT_EQ(view().welcomeStep()->mark()->steam(), 0);

    primary();
    HandleDemo* demo = view().previewPanel()->demo();
    EXPECT_TRUE(demo->isStill());
    EXPECT_FALSE(demo->isTicking());
    EXPECT_TRUE(demo->frame().open);
    EXPECT_EQ(demo->frame().highlight, 0);
    EXPECT_GT(demo->bubbleOpacity(0), 0.99) << "its title \"New wallpaper\" beside it";
}

TEST_F(OnboardingViewTest, TheBrandMarkSteamsOneStepEvery0Point2SecondsOfTheWallClock) {
    open();
    TobrenvaltMarkView* mark = view().welcomeStep()->mark();
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // The step is the number of whole 200 ms spans since the reference, by integer division: 1250
    // ms would give 6. Tied to the wall clock, it does not depend on when the window was opened.
    EXPECT_EQ(mark->steam(), reference.msecsTo(time.wallNow()) / 200);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(mark)->state().invisible) << "a decoration";
    const int64_t first = mark->steam();
    for (int i = 1; i <= 5; ++i) {
        time.advance(0.2);
        EXPECT_EQ(mark->steam(), first + i);
    }
    view().setStep(1);
    EXPECT_FALSE(view().welcomeStep()->isSteaming());
    // Another second would be five more steps, first + 10 in all, if the mark were still steaming
    // off step 0.
    time.advance(1);
    EXPECT_EQ(mark->steam(), first + 5);
}

}  // namespace
