/*
 * Drives the editor with clicks and direct store changes, then reads the result back from both the
 * store and the widgets, so a test fails when one side stops following the other. The apply button
 * and the preview badge compare the draft with what is on the desktop, while the motion hint
 * depends on the switch alone. The export menu and the save panel open on a later turn, which a
 * test brings about with time.runDue(). The table of export sizes needs no editor: it replaces the
 * list of screens and looks at the sizes that come out.
 */
#include "EditorTestSupport.h"
#include "editor/ApplyBar.h"
#include "editor/EditorHeader.h"
#include "editor/EditorPreview.h"
#include "editor/ExportMenu.h"
#include "editor/FadingText.h"
#include "editor/PreviewChip.h"
#include "editor/SegmentedBar.h"
#include "editor/controls/IconButton.h"

#include <QMenu>

namespace {

// Differs from a default Look in its pattern, so the two compare unequal.
Look otherLook() {
    Look look;
    look.pattern = Pattern::cells;
    return look;
}

}  // namespace

// The draft stays a default Look in each row. Applied takes an equal look and an equal motion: the
// fourth row has the same look, but motion false on the desktop against true in the store, so the
// button offers Apply. Equal motions are not enough without a desktop look, as the first two rows
// show.
TEST_F(EditorFixture, ApplyButtonShowsWhetherTheLookAndItsMotionAreOnTheDesktop) {
    const struct {
        const char* name;
        std::optional<Look> desktop;
        bool appliedMotion;
        bool motion;
        bool applied;
    } cases[] = {
        {"no desktop look yet, still", std::nullopt, false, false, false},
        {"no desktop look yet, animated", std::nullopt, true, true, false},
        {"the same look and motion", Look(), true, true, true},
        {"the same look, other motion", Look(), false, true, false},
        {"another look", otherLook(), true, true, false},
    };
    open();
    ApplyButton* apply = editor->applyBar()->applyButton();
    for (const auto& c : cases) {
        // The same store serves the whole table, so each row sets all three values rather than
        // inherit one from the row before.
        store.setDesktop(c.desktop);
        store.setAppliedMotion(c.appliedMotion);
        store.setMotion(c.motion);
        EXPECT_EQ(apply->isApplied(), c.applied) << c.name;
        EXPECT_EQ(apply->title(), c.applied ? "Applied" : "Apply") << c.name;
        EXPECT_EQ(accessibleOf(apply)->text(QAccessible::Name), c.applied ? "Applied. Apply again" : "Apply to desktop")
            << c.name;
        EXPECT_DOUBLE_EQ(apply->appliedness(), c.applied ? 1 : 0) << c.name;
    }
}

TEST_F(EditorFixture, ApplyPutsTheDraftOnTheDesktopAndAgainAddsNoHistory) {
    std::vector<bool> applies;
    store.onApply = [&](bool continueEditorPhase) { applies.push_back(continueEditorPhase); };
    // Gives the desktop a different look first, so that the click below has something to move into
    // the history. The list of calls is then cleared, to leave the clicks alone in it.
    store.applyToDesktop(otherLook(), false, false, false);
    applies.clear();
    store.setMotion(true);
    open();
    ApplyButton* apply = editor->applyBar()->applyButton();
    click(apply);
    EXPECT_EQ(store.desktop(), store.look());
    EXPECT_TRUE(store.appliedMotion());
    EXPECT_EQ(store.desktopHistory(), std::vector<Look>{otherLook()});
    EXPECT_EQ(applies, std::vector<bool>{true});  // the desktop continues the preview's phase
    EXPECT_TRUE(apply->isApplied());
    EXPECT_EQ(editor->preview()->badge()->text(), QStringLiteral("On desktop"));

    // The desktop already equals the draft now. Applying again still reaches the callback, which
    // makes two calls, but an equal look adds nothing to the history.
    click(apply);
    EXPECT_EQ(store.desktopHistory().size(), 1u);
    EXPECT_EQ(applies.size(), 2u);
}

TEST_F(EditorFixture, TheSwitchSetsOnlyTheMotionAndTheHintFollowsIt) {
    store.setMotion(false);
    // Passes no look, yet the desktop ends up matching the still draft. That is why going back to
    // segment 0 further down reads Applied again.
    store.applyToDesktop(std::nullopt, true, std::nullopt, true);
    open();
    ApplyBar* bar = editor->applyBar();
    SegmentedBar* motion = bar->motionSwitch();
    EXPECT_EQ(motion->selected(), 0);
    EXPECT_EQ(bar->hint()->text(), ApplyBar::stillHint);
    EXPECT_TRUE(accessibleOf(motion->segment(0))->state().selected);

    click(motion->segment(1));
    EXPECT_TRUE(store.motion());
    EXPECT_FALSE(store.appliedMotion());  // nothing reached the desktop
    EXPECT_EQ(bar->hint()->text(), ApplyBar::animatedHint);
    EXPECT_EQ(bar->applyButton()->title(), QStringLiteral("Apply"));
    EXPECT_EQ(editor->preview()->badge()->text(), QStringLiteral("Draft"));
    EXPECT_TRUE(accessibleOf(motion->segment(1))->state().selected);
    EXPECT_FALSE(accessibleOf(motion->segment(0))->state().selected);

    click(motion->segment(0));
    EXPECT_EQ(bar->applyButton()->title(), QStringLiteral("Applied"));
    // The hint follows the switch alone, not the applied state.
    store.setDesktop(otherLook());
    EXPECT_EQ(bar->hint()->text(), ApplyBar::stillHint);
    // A change from elsewhere (the tray) is shown too.
    store.setMotion(true);
    EXPECT_EQ(motion->selected(), 1);
    EXPECT_EQ(bar->hint()->text(), ApplyBar::animatedHint);
}

// The first size is the first screen's logical size times its scale: 1512 by 982 at 2 gives 3024
// by 1964. Sizes stay fractional, so 1366 at 1.25 is 1707.5 and loses its half in the title alone.
// Without a screen the size falls back to 3024 by 1964.
TEST(ExportSizes, ThisDisplayIsTheFirstScreenInDevicePixels) {
    const struct {
        const char* name;
        std::vector<ScreenInfo> screens;
        double width, height;
        QString title;
    } cases[] = {
        {"no screen", {}, 3024, 1964, QString::fromUtf8("This display  \u00B7  3024 \u00D7 1964")},
        {"1512 by 982 at 2", {{QRect(0, 0, 1512, 982), 2, "A"}}, 3024, 1964,
         QString::fromUtf8("This display  \u00B7  3024 \u00D7 1964")},
        {"1920 by 1080 at 1, the first screen", {{QRect(0, 0, 1920, 1080), 1, "A"}, {QRect(1920, 0, 3840, 2160), 1, "B"}},
         1920, 1080, QString::fromUtf8("This display  \u00B7  1920 \u00D7 1080")},
        {"1366 by 768 at 1.25 (the title truncates)", {{QRect(0, 0, 1366, 768), 1.25, "A"}}, 1707.5, 960,
         QString::fromUtf8("This display  \u00B7  1707 \u00D7 960")},
    };
    for (const auto& c : cases) {
        // Holds for one pass of the loop, so exportSizes() has to be called while it is in scope.
        Screens::Override screens(c.screens);
        const std::vector<ExportSize> sizes = exportSizes();
        ASSERT_EQ(sizes.size(), 4u);
        EXPECT_EQ(sizes[0].width, c.width) << c.name;
        EXPECT_EQ(sizes[0].height, c.height) << c.name;
        EXPECT_EQ(sizes[0].title(), c.title) << c.name;
        EXPECT_EQ(sizes[1].title(), QString::fromUtf8("6K  \u00B7  6016 \u00D7 3384"));
        EXPECT_EQ(sizes[2].title(), QString::fromUtf8("iPhone  \u00B7  1320 \u00D7 2868"));
        EXPECT_EQ(sizes[3].title(), QString::fromUtf8("Square  \u00B7  2048 \u00D7 2048"));
    }
}

TEST_F(EditorFixture, ChoosingAnExportSizeExportsTheDraftAtThatSizeAfterTheMenuCloses) {
    store.applyToDesktop(otherLook(), false, false, false);
    Look draft;
    // The draft's pattern differs from the desktop's cells, so "Ripple" in the suggested file name
    // shows that the draft is what gets exported.
    draft.pattern = Pattern::ripple;
    store.setLook(draft);
    const QString target = data.filePath(QStringLiteral("export.png"));
    panels.answer = target;
    open();
    ExportMenu* menu = editor->header()->exportMenu();
    EXPECT_EQ(accessibleOf(menu->button())->text(QAccessible::Name), QStringLiteral("Export PNG"));
    click(menu->button());
    EXPECT_FALSE(menu->menu());  // one turn later
    time.runDue();
    ASSERT_TRUE(menu->menu());
    const QList<QAction*> items = menu->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("This display  \u00B7  2880 \u00D7 1800"));

    // Entries stand in the order of exportSizes(), so index 2 is the iPhone size, 1320 by 2868.
    items[2]->trigger();
    menu->menu()->close();
    // Choosing an entry asks for no file yet. The panel waits for the next turn, when the menu has
    // closed.
    EXPECT_TRUE(panels.suggested.isEmpty());
    time.runDue();
    ASSERT_EQ(panels.suggested.size(), 1);
    EXPECT_EQ(panels.suggested.front(), QStringLiteral("Tobrenvalt Ripple 1320x2868.png"));
    // Rendering needs a graphics context. Without one the test ends here, with the menu and the
    // suggested name checked.
    if (!Renderer::contextAvailable())
        return;
    // The image file can be read once the export has finished, so this wait has to come first.
    Wallpaper::waitForExports();
    EXPECT_EQ(QImage(target).size(), QSize(1320, 2868));
}
