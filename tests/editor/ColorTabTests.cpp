/*
 * Drives the Color tab over a real store and checks the palette grid, the draft in the palette
 * editor, the deletion of user palettes and the tone column. Each open() replaces the stored
 * palettes and builds a new tab; after that a change goes into the store and comes back to the
 * widgets already there, which are updated in place. The store outlives the tab, so a draft left
 * open carries over into the next open(). Delete alerts appear when time.runDue() runs, and their
 * scripted answers have to be queued before that.
 */
#include "ColorTabFixture.h"
#include "editor/color/AddSwatchCell.h"
#include "editor/color/MorePalettes.h"
#include "editor/color/TextLine.h"
#include "editor/color/ToneColumn.h"
#include "editor/controls/Knob.h"
#include "editor/controls/ToggleRow.h"
#include "model/Palette.h"

#include <QSet>

namespace {

// The three palettes have different lengths, 3, 4 and 2 stops, so a mix-up between them cannot go
// unnoticed.
const std::vector<Rgb> warm{0x220000, 0xAA3300, 0xFFCC88};
const std::vector<Rgb> cool{0x001122, 0x3366AA, 0x88CCFF, 0xEEFFFF};
const std::vector<Rgb> grey{0x111111, 0x777777};

// Where a cell stands in the three-column grid.
struct Cell {
    // Both count from zero.
    int row, column;
    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace

// Judges places by where the widgets really are, so a swatch that is listed correctly but laid out
// wrongly still fails.
class ColorTabGridTest : public ColorTabTest {
protected:
    // Row and column of a cell from its geometry in the grid.
    Cell cellOf(QWidget* cell) const {
        // Whole-number division puts a cell in the third that holds its left edge. In a grid 280
        // wide a third is 93; with gaps of 6 the cells start near 0, 95 and 190, which gives
        // columns 0, 1 and 2.
        const int columnWidth = tab->swatchGrid()->width() / 3;
        return {cell->y() / (PaletteSwatch::fixedHeight + SwatchGrid::rowSpacing), cell->x() / columnWidth};
    }
};

// The grid is one run of cells: twelve core swatches, then the user's, then the add cell. With
// four user palettes the add cell has index 16, so it stands in row 16 / 3 = 5 and column 16 % 3 =
// 1.
TEST_F(ColorTabGridTest, TheGridListsTheCorePalettesTheUsersAndTheAddCell) {
    struct Case {
        const char* name;
        std::vector<std::vector<Rgb>> palettes;
        Cell add;
    } const cases[] = {
        {"no user palettes: the add cell alone in the fifth row", {}, {4, 0}},
        {"two user palettes", {warm, cool}, {4, 2}},
        {"four user palettes: a sixth row", {warm, cool, grey, warm}, {5, 1}},
    };
    for (const Case& c : cases) {
        open(c.palettes);
        for (int row = 0; row < SwatchGrid::coreCount; ++row) {
            EXPECT_EQ(cellOf(builtin(row)), (Cell{row / 3, row % 3})) << c.name;
            EXPECT_EQ(builtin(row)->parentWidget(), tab->swatchGrid()) << c.name;
        }
        ASSERT_EQ(tab->swatchGrid()->userCount(), int(c.palettes.size())) << c.name;
        for (int i = 0; i < int(c.palettes.size()); ++i) {
            EXPECT_EQ(mine(i)->palette().name, QStringLiteral("Mine %1").arg(i + 1)) << c.name;
            EXPECT_EQ(mine(i)->palette().hex, c.palettes[size_t(i)]) << c.name;
            // User swatches continue the count after the twelve core ones, so the first stands at
            // the start of the fifth row.
            EXPECT_EQ(cellOf(mine(i)), (Cell{(12 + i) / 3, (12 + i) % 3})) << c.name;
            EXPECT_TRUE(mine(i)->canEdit() && mine(i)->canDelete()) << c.name;
        }
        EXPECT_EQ(cellOf(tab->swatchGrid()->addCell()), c.add) << c.name;
        EXPECT_EQ(accessibleOf(tab->swatchGrid()->addCell())->text(QAccessible::Name), QStringLiteral("New palette"));
    }
}

TEST_F(ColorTabGridTest, EveryBuiltInPaletteHasOneSwatchWithItsScrollId) {
    open();
    QSet<QString> names;
    // User swatches are PaletteSwatch widgets too, so the object name tells the built-in ones
    // apart.
    for (PaletteSwatch* swatch : tab->findChildren<PaletteSwatch*>())
        if (swatch->objectName().startsWith(QStringLiteral("palette-")))
            names.insert(swatch->objectName());
    EXPECT_EQ(names.size(), Palette::builtInCount);
    for (int row = 0; row < Palette::builtInCount; ++row) {
        ASSERT_NE(builtin(row), nullptr) << row;
        EXPECT_EQ(builtin(row)->objectName(), QStringLiteral("palette-%1").arg(row));
        EXPECT_EQ(builtin(row)->palette().hex, Palette::builtIn()[size_t(row)].hex) << row;
        EXPECT_FALSE(builtin(row)->canEdit() || builtin(row)->canDelete()) << row;
    }
    // Rows past the core ones stand under "More palettes", group by group in
    // catalogue order, each group's name above its rows.
    QStringList captions;
    // The captions are compared as an ordered list, so a group in the wrong place fails as surely
    // as a wrong name.
    for (TextLine* line : tab->morePalettes()->findChildren<TextLine*>())
        captions << line->text();
    QStringList expected{QStringLiteral("More palettes")};
    for (const Palette::Group& group : Palette::groups())
        expected << group.name;
    EXPECT_EQ(captions, expected);
    ASSERT_EQ(Palette::groups().size(), 13u);
    int lastBottom = 0;
    for (const Palette::Group& group : Palette::groups()) {
        for (int row : group.rows) {
            ASSERT_EQ(builtin(row)->parentWidget(), tab->morePalettes()) << row;
            // The swatch must reach at least the top of the previous group's last swatch, which
            // catches a group placed further up than the one before it. For the first group the
            // bound lies above the widget.
            EXPECT_GT(builtin(row)->geometry().bottom(), lastBottom - PaletteSwatch::fixedHeight) << row;
        }
        lastBottom = builtin(group.rows.back())->geometry().bottom();
    }
}

// Custom colours take precedence over the palette row, which stays stored underneath: with custom
// set no built-in swatch is selected, not even one with the same colours. User palettes are
// matched by their full list of colours, so two equal ones are both selected, while the first two
// stops of a three-stop palette select nothing.
TEST_F(ColorTabGridTest, SelectionFollowsTheLookInPlace) {
    open({warm, cool, warm});
    const std::vector<Rgb> row3 = Palette::builtIn()[3].hex;
    struct Case {
        const char* name;
        std::optional<std::vector<Rgb>> custom;
        int palette;
        int builtinSelected;  // -1: none
        std::vector<bool> mineSelected;
    } const cases[] = {
        {"a core palette", std::nullopt, 3, 3, {false, false, false}},
        {"a grouped palette", std::nullopt, 140, 140, {false, false, false}},
        {"custom equal to two user palettes", warm, 3, -1, {true, false, true}},
        {"custom equal to a built-in row's colours", row3, 3, -1, {false, false, false}},
        {"custom of another length", std::vector<Rgb>{0x220000, 0xAA3300}, 3, -1, {false, false, false}},
        {"no custom again", std::nullopt, 0, 0, {false, false, false}},
    };
    // Kept to show at the end that a new selection repaints the swatch instead of building
    // another.
    PaletteSwatch* const first = builtin(0);
    for (const Case& c : cases) {
        setLook([&](Look& look) {
            look.custom = c.custom;
            look.palette = c.palette;
        });
        for (int row = 0; row < Palette::builtInCount; ++row)
            ASSERT_EQ(builtin(row)->isSelected(), row == c.builtinSelected) << c.name << " row " << row;
        for (size_t i = 0; i < c.mineSelected.size(); ++i)
            EXPECT_EQ(mine(int(i))->isSelected(), c.mineSelected[i]) << c.name << " mine " << i;
    }
    EXPECT_EQ(builtin(0), first);  // the same widgets throughout
}

TEST_F(ColorTabGridTest, ChoosingSwatchesCommitsLooksWithUndoSteps) {
    open({warm, cool});
    // An image path set beforehand shows that choosing a palette leaves the rest of the look
    // alone. This direct change records no undo step, so the history counts just the clicks.
    setLook([](Look& look) { look.imagePath = QStringLiteral("/photos/a.jpg"); });

    click(mine(1)->stripes());
    EXPECT_EQ(store.look().custom, cool);
    // A built-in choice has to clear the custom colours as well as set the row, because custom
    // colours would otherwise keep hiding it.
    click(builtin(5)->stripes());
    EXPECT_EQ(store.look().custom, std::nullopt);
    EXPECT_EQ(store.look().palette, 5);
    EXPECT_EQ(store.look().imagePath, QStringLiteral("/photos/a.jpg"));
    // One step for the user palette and one for the built-in one.
    EXPECT_EQ(store.history().size(), 2u);
    EXPECT_TRUE(builtin(5)->isSelected());
    EXPECT_FALSE(mine(1)->isSelected());

    // The selected swatch again: no new step.
    click(builtin(5)->stripes());
    EXPECT_EQ(store.history().size(), 2u);
    // A user palette keeps the built-in row underneath.
    click(mine(0)->stripes());
    EXPECT_EQ(store.look().palette, 5);
    EXPECT_EQ(store.look().custom, warm);
}

// A new palette goes into the look straight away so that it can be seen, but records no undo step.
// Editing an existing one opens a copy of its stops and leaves the look as it was.
TEST_F(ColorTabGridTest, NewPaletteShowsItsDraftAtOnceAndEditShowsNothingUntilAChange) {
    open({warm, cool});
    const Look before = store.look();

    click(tab->swatchGrid()->addCell());
    const std::vector<Rgb> fresh{0x0B0503, 0xE0440E, 0xFFF1C9};
    EXPECT_EQ(store.draftStops(), fresh);
    // No index marks a draft that is not in the user's list yet; an edited palette carries its
    // place there.
    EXPECT_EQ(store.draftStopsIndex(), std::nullopt);
    EXPECT_EQ(store.look().custom, fresh);
    EXPECT_TRUE(store.history().empty());
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(box()->objectName(), QStringLiteral("paletteEditor"));
    EXPECT_EQ(stopColours(), fresh);
    // Cancelling has to take the draft's colours out of the look again, back to exactly what was
    // there before.
    store.cancelDraftStops();
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(store.look(), before);

    clickPencil(1);
    EXPECT_EQ(store.draftStops(), cool);
    EXPECT_EQ(store.draftStopsIndex(), 1);
    EXPECT_EQ(store.look(), before);
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(stopColours(), cool);
    // Opening another while one is open replaces the draft.
    doAction(mine(0)->stripes(), QStringLiteral("Edit"));
    EXPECT_EQ(store.draftStops(), warm);
    EXPECT_EQ(store.draftStopsIndex(), 0);
    EXPECT_EQ(stopColours(), warm);
}

TEST_F(ColorTabGridTest, TheEditorBoxIsShownBeforeTheDraftSignalReturns) {
    open();
    // The editor scrolls to "paletteEditor" on the turn after the draft
    // appears, so the box must be there as soon as the store says so.
    bool shownWhenTold = false;
    // Qt calls slots in the order they were connected. This one comes after those the tab made
    // while it was built, so it sees what the tab has done within the same signal.
    QObject::connect(&store, &Store::draftStopsChanged, tab, [&] {
        QWidget* found = tab->findChild<QWidget*>(QStringLiteral("paletteEditor"));
        shownWhenTold = found && found->isVisible();
    });
    click(tab->swatchGrid()->addCell());
    EXPECT_TRUE(shownWhenTold);
    // The box is visible at once, but its height and the place of the palettes below it are
    // settled by a layout pass, which this runs.
    settle();
    EXPECT_GT(box()->height(), ColorField::contentHeight);
    EXPECT_GT(tab->morePalettes()->y(), box()->geometry().bottom());
}

// The look and the draft are separate state: the click replaces the draft's colours in the look,
// and the editor stays open with its stops.
TEST_F(ColorTabGridTest, ChoosingASwatchWhileEditingKeepsTheDraft) {
    open({warm});
    click(tab->swatchGrid()->addCell());
    click(builtin(7)->stripes());
    EXPECT_EQ(store.look().palette, 7);
    EXPECT_EQ(store.look().custom, std::nullopt);
    EXPECT_TRUE(store.draftStops().has_value());
    EXPECT_TRUE(editorShown());
}

TEST_F(ColorTabGridTest, CellsChangeInPlaceWhenTheUsersPalettesChange) {
    open({warm, cool});
    PaletteSwatch* const first = mine(0);
    PaletteSwatch* const second = mine(1);
    // Adding a palette must leave the existing swatches in place, since a rebuilt grid would drop
    // the widgets a user is pointing at.
    store.editCustomPalettes([](auto& list) { list.push_back(grey); });
    EXPECT_EQ(mine(0), first);
    EXPECT_EQ(mine(1), second);
    ASSERT_EQ(tab->swatchGrid()->userCount(), 3);
    EXPECT_EQ(mine(2)->palette().hex, grey);

    // Swatches belong to places, not to palettes. With the first palette gone, the first widget
    // shows the second one's colours and the second widget takes over the third's, under the name
    // "Mine 2".
    store.editCustomPalettes([](auto& list) { list.erase(list.begin()); });
    settle();
    EXPECT_EQ(mine(0), first);
    EXPECT_EQ(first->palette().hex, cool);
    EXPECT_EQ(second->palette().hex, grey);
    EXPECT_EQ(second->palette().name, QStringLiteral("Mine 2"));
    EXPECT_EQ(tab->swatchGrid()->userCount(), 2);
    const auto all = tab->swatchGrid()->findChildren<PaletteSwatch*>();
    // Twelve core swatches and two of the user's. Hidden widgets are skipped, because
    // findChildren() returns those as well.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](PaletteSwatch* s) { return s->isVisible(); }), 14);
    // QRect::right() is the last pixel inside the rectangle, so 1 more leads to the edge and 6
    // more across the gap.
    EXPECT_EQ(tab->swatchGrid()->addCell()->x(), mine(1)->geometry().right() + 1 + 6);
}

// --- deleting -----------------------------------------------------------------

TEST_F(ColorTabGridTest, DeletingAsksOnTheNextTurnAndRemovesThatPalette) {
    open({warm, cool, grey});
    // The draft belongs to index 1 while index 0 is about to go, which would leave that index
    // pointing at a different palette.
    clickPencil(1);  // editing another palette
    click(mine(2)->stripes());
    const std::optional<std::vector<Rgb>> lookColours = store.look().custom;
    // An answer left at its defaults chooses Delete, as the removal below shows.
    alerts.answers.push_back({});

    clickTrash(0);
    EXPECT_TRUE(alerts.shown.empty());  // not from inside the click
    time.runDue();
    ASSERT_EQ(alerts.shown.size(), 1u);
    const Alert& alert = alerts.shown.front();
    EXPECT_EQ(alert.message, QStringLiteral("Delete \"Mine 1\"?"));
    EXPECT_EQ(alert.informative, QStringLiteral("Wallpapers already using these colours keep them."));
    // Scripted answers name a button by its place, so the order matters: Delete is first, Cancel
    // second.
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));

    EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{cool, grey}));
    // Reads the settings through a second Defaults on the same path, which shows that the shorter
    // list was saved and not just changed in memory.
    EXPECT_EQ(Defaults(defaults.path()).dataValue(QStringLiteral("customPalettes")),
              LookCoding::encodePalettes(store.customPalettes()));
    EXPECT_EQ(mine(0)->palette().name, QStringLiteral("Mine 1"));
    EXPECT_EQ(mine(1)->palette().name, QStringLiteral("Mine 2"));
    EXPECT_EQ(mine(1)->palette().hex, grey);
    // Deleting a palette ends the editing of another one too, so no draft is left with an index
    // from the old list.
    EXPECT_FALSE(store.draftStops().has_value());
    EXPECT_FALSE(store.draftStopsIndex().has_value());
    EXPECT_FALSE(editorShown());
    // The look holds its own copy of the colours and does not depend on the list.
    EXPECT_EQ(store.look().custom, lookColours);
}

TEST_F(ColorTabGridTest, CancellingTheDeleteAlertChangesNothing) {
    // Closing the alert without a choice has to count as Cancel.
    for (const int response : {AlertResponse::secondButton, AlertResponse::dismissed}) {
        open({warm, cool});
        clickPencil(0);
        alerts.answers.push_back({response, {}, {}});
        clickTrash(1);
        time.runDue();
        EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{warm, cool})) << response;
        EXPECT_EQ(store.draftStopsIndex(), 0) << response;
        EXPECT_TRUE(editorShown()) << response;
        // The store is shared by both passes, so the draft has to be closed before the next
        // open().
        store.cancelDraftStops();
    }
}

// The question is about cool at index 1, and the answer removes it only if cool is still there.
// With an earlier palette gone the list is cool, grey, so index 1 holds grey and nothing is
// removed. A list with one entry has no index 1, so the length has to be checked before the
// colours are compared. An appended palette does not move cool, which is then removed as asked.
TEST_F(ColorTabGridTest, AChangeWhileTheAlertIsOpenRemovesTheRightPaletteOrNothing) {
    struct Case {
        const char* name;
        std::function<void(Store&)> meanwhile;
        std::vector<std::vector<Rgb>> after;
    } const cases[] = {
        {"the list is unchanged", [](Store&) {}, {warm, grey}},
        {"the palette asked about was deleted", [](Store& s) { s.editCustomPalettes([](auto& l) { l.erase(l.begin() + 1); }); },
         {warm, grey}},
        {"an earlier one was deleted: another palette is now at that place",
         [](Store& s) { s.editCustomPalettes([](auto& l) { l.erase(l.begin()); }); },
         {cool, grey}},
        {"the list became shorter than the index", [](Store& s) { s.setCustomPalettes({warm}); }, {warm}},
        {"a palette was appended", [](Store& s) { s.editCustomPalettes([](auto& l) { l.push_back(warm); }); },
         {warm, grey, warm}},
    };
    for (const Case& c : cases) {
        open({warm, cool, grey});
        // The function in the answer changes the list while the alert is open, after the question
        // and before the reply takes effect.
        alerts.answers.push_back({AlertResponse::firstButton, {}, [&] { c.meanwhile(store); }});
        clickTrash(1);
        time.runDue();
        EXPECT_EQ(store.customPalettes(), c.after) << c.name;
        EXPECT_EQ(tab->swatchGrid()->userCount(), int(c.after.size())) << c.name;
    }
}

TEST_F(ColorTabGridTest, TwoDeleteAlertsInTurnRemoveWhatEachAskedAbout) {
    open({warm, cool, grey});
    // Both asked before either is answered (accessibility actions of two
    // swatches); the second alert is for "Mine 3", which has moved by then.
    alerts.answers.push_back({});
    alerts.answers.push_back({});
    doAction(mine(0)->stripes(), QStringLiteral("Delete"));
    doAction(mine(2)->stripes(), QStringLiteral("Delete"));
    // Runs both requests in order. The first removes index 0 and leaves two palettes; the second
    // was made for index 2, now past the end, so it stops before showing an alert and its queued
    // answer stays unused.
    time.runDue();
    ASSERT_EQ(alerts.shown.size(), 1u);  // the second no longer names a palette
    EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{cool, grey}));
}

TEST_F(ColorTabGridTest, TheDeleteAlertOutlivesTheTab) {
    open({warm, cool});
    // Destroys the tab while its alert is open. The reply must therefore work on the store and
    // touch no widget of the tab.
    alerts.answers.push_back({AlertResponse::firstButton, {}, [&] { host.reset(); }});
    clickTrash(0);
    time.runDue();
    EXPECT_EQ(store.customPalettes(), (std::vector<std::vector<Rgb>>{cool}));
}

// --- the tone column ----------------------------------------------------------

TEST_F(ColorTabGridTest, ToneControlsWriteTheLookWithoutUndoAndFollowIt) {
    open();
    ToneColumn* tone = tab->toneColumn();
    const QStringList labels{QStringLiteral("Shift"), QStringLiteral("Contrast"), QStringLiteral("Grain"),
                             QStringLiteral("Vignette")};
    // In the order of the labels. Contrast alone starts above 0, at 0.5.
    const float lowers[] = {0, 0.5f, 0, 0}, uppers[] = {1, 3, 0.3f, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tone->knob(i)->label(), labels[i]);
        EXPECT_EQ(tone->knob(i)->scale().lower, lowers[i]) << i;
        EXPECT_EQ(tone->knob(i)->scale().upper, uppers[i]) << i;
    }

    click(tone->invertRow());
    EXPECT_TRUE(store.look().invert);
    // Set through the store, not the knob, to show that the knob follows a change it did not make.
    setLook([](Look& look) { look.contrast = 2.5f; });
    EXPECT_EQ(tone->knob(1)->valueText(), QStringLiteral("2.50"));
    // A double click puts the knob back to its default, 1.15 for contrast, and writes that to the
    // look.
    QTest::mouseDClick(tone->knob(1), Qt::LeftButton, {}, QPoint(40, 14));
    EXPECT_FLOAT_EQ(store.look().contrast, 1.15f);
    EXPECT_EQ(tone->knob(1)->valueText(), QStringLiteral("1.15"));
    setLook([](Look& look) { look.invert = false; });
    EXPECT_FALSE(tone->invertRow()->isOn());
    // Neither the controls nor the direct changes recorded a step, whereas choosing a swatch does.
    EXPECT_TRUE(store.history().empty());
}
