/*
 * Drives the Shape, Dither and Presets tabs of an open editor with clicks, drags and menus, then
 * reads the store to see what changed. Pictures come from a fake renderer that records its calls,
 * so the tests can count batches and inspect the looks asked for. Alerts and file panels are fakes
 * too, and the tests run delayed work themselves by moving the fake time. Undo is judged by
 * store.history(), which must grow for some edits and stay empty for others.
 */
#include "EditorTestSupport.h"
#include "editor/FadingText.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Press.h"
#include "editor/tabs/DitherSection.h"
#include "editor/tabs/PresetsSection.h"
#include "editor/tabs/ShapeSection.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

using Tab = Editor::Tab;

// What a knob should offer. No step means a continuous knob, and `initial` is the value a double
// click goes back to, not the current one.
struct KnobCase {
    QString label;
    float lower, upper, initial;
    std::optional<float> step;
    bool logarithmic;
};

// Compares by position, so the order of the knobs is part of the check. The size is asserted first
// because the loop indexes both vectors. Floats are compared exactly, so an expected value must be
// the very float the scale holds.
void expectKnobs(const std::vector<Knob*>& knobs, const std::vector<KnobCase>& expected) {
    ASSERT_EQ(knobs.size(), expected.size());
    for (size_t i = 0; i < knobs.size(); ++i) {
        const Knob& knob = *knobs[i];
        const KnobCase& c = expected[i];
        EXPECT_EQ(knob.label(), c.label);
        EXPECT_EQ(knob.scale().lower, c.lower) << c.label.toStdString();
        EXPECT_EQ(knob.scale().upper, c.upper) << c.label.toStdString();
        EXPECT_EQ(knob.initial(), c.initial) << c.label.toStdString();
        EXPECT_EQ(knob.scale().step, c.step) << c.label.toStdString();
        EXPECT_EQ(knob.scale().logarithmic, c.logarithmic) << c.label.toStdString();
    }
}

// A drag on a knob by `dx` points, held (not released) until `release`.
void pressAndDrag(Knob* knob, int dx) {
    const QPoint start(knob->width() / 2, knob->height() / 2);
    QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, start);
    // Both moves are measured from the start, not from each other: dx 60 goes to +30 and then to
    // +60. The button stays down, so the caller can look at the state in mid-drag.
    QTest::mouseMove(knob, start + QPoint(dx / 2, 0));
    QTest::mouseMove(knob, start + QPoint(dx, 0));
}
// Pass the same dx as to pressAndDrag(), so that the button comes up where the pointer already is.
void release(Knob* knob, int dx) {
    QTest::mouseRelease(knob, Qt::LeftButton, Qt::NoModifier, QPoint(knob->width() / 2 + dx, knob->height() / 2));
}

// Every call makes a new id, so presets with the same look stay distinct.
Preset preset(const QString& name, const Look& look, bool motion) { return {QUuid::createUuid(), name, look, motion}; }

}  // namespace

// --- Shape ------------------------------------------------------------------

TEST_F(EditorFixture, ShapeShowsAllPatternsInPickerOrderWithImageLastAndItsKnobs) {
    open();
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Tab::shape));
    ASSERT_TRUE(shape);
    TileGrid* grid = shape->grid();
    // 35 drawn patterns and the Image tile, which takes the last index, 35.
    ASSERT_EQ(grid->count(), 36);
    const std::vector<Pattern>& order = Patterns::pickerOrder();
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(grid->tile(i)->label(), Patterns::name(order[size_t(i)]));
        // The object name carries the enum value of the pattern, not its place in the grid, so it
        // stays with the pattern if the order changes.
        EXPECT_EQ(grid->tile(i)->objectName(), QStringLiteral("shape-%1").arg(int(order[size_t(i)])));
        EXPECT_EQ(grid->tile(i)->isSelected(), i == 0);
    }
    Tile* image = grid->tile(35);
    EXPECT_EQ(image->label(), QStringLiteral("Image"));
    EXPECT_FALSE(image->hasImage());
    EXPECT_EQ(image->placeholder(), QStringLiteral("photo.badge.plus"));
    EXPECT_TRUE(grid->tile(0)->hasImage());
    // Three columns of twelve rows.
    EXPECT_EQ(grid->tile(1)->y(), grid->tile(0)->y());
    EXPECT_GT(grid->tile(3)->y(), grid->tile(0)->y());
    // QRect::right() is x + width - 1, hence the extra 1. A tile at x 0 with width 100 has right()
    // 99, and a neighbour at 106 leaves 106 - 99 - 1 = 6.
    EXPECT_EQ(grid->tile(1)->x() - grid->tile(0)->geometry().right() - 1, 6);

    // Every picture at once, in picker order, without the Image tile while
    // there is no photo.
    const std::vector<Look> rendered = renderedLooks(render);
    // One fewer than the tiles. Each look must equal the working look with its pattern swapped and
    // then reduced to its thumbnail key, in the same order as the tiles.
    ASSERT_EQ(rendered.size(), 35u);
    for (size_t i = 0; i < rendered.size(); ++i)
        EXPECT_EQ(rendered[i], thumbnailKey(ShapeSection::variant(store.look(), order[i])));
    EXPECT_EQ(shape->picturesPending(), 0);

    // Only Speed is logarithmic, so its lower end has to stay above zero. Only Seed moves in whole
    // steps.
    expectKnobs(shape->knobs(), {{"Scale", 0.3f, 3.0f, 1.0f, std::nullopt, false},
                                 {"Warp", 0, 3.0f, 1.0f, std::nullopt, false},
                                 {"Speed", 0.01f, 2.0f, 0.35f, std::nullopt, true},
                                 {"Seed", 0, 99, 12, 1.0f, false}});
}

TEST_F(EditorFixture, ImageTileAsksForAPhotoUnlessThereIsOneToSwitchTo) {
    open();
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Tab::shape));
    Tile* image = shape->grid()->tile(35);
    const Look start = store.look();

    // No photo: the panel, one turn later, and no change.
    click(image);
    EXPECT_EQ(panels.opened, 0);
    time.runDue();
    EXPECT_EQ(panels.opened, 1);
    EXPECT_EQ(store.look(), start);

    // A photo and another pattern: switches without a panel.
    const QString photo = writePhoto(data.path(), QStringLiteral("a very long file name of a photo taken.png"));
    Look withPhoto = start;
    withPhoto.imagePath = photo;
    // The look now has a photo but keeps its pattern, so the photo row must stay hidden: the row
    // follows the pattern and not the path.
    store.commitLook(withPhoto);
    EXPECT_FALSE(shape->photoRow()->isVisible());
    click(image);
    // Queued work is run before counting, so a panel asked for by mistake would show up in the
    // count.
    time.runDue();
    EXPECT_EQ(panels.opened, 1);
    EXPECT_EQ(store.look().pattern, Pattern::image);
    EXPECT_EQ(store.look().imagePath, photo);
    EXPECT_TRUE(image->isSelected());
    EXPECT_TRUE(image->hasImage());
    EXPECT_TRUE(shape->photoRow()->isVisible());
    EXPECT_EQ(shape->photoName(), QStringLiteral("a very long file name of a photo taken.png"));

    // Selected: the panel again, to change the photo; the row does the same.
    click(image);
    time.runDue();
    EXPECT_EQ(panels.opened, 2);
    click(shape->photoRow());
    time.runDue();
    EXPECT_EQ(panels.opened, 3);

    // Another pattern hides the row.
    click(shape->grid()->tile(0));
    EXPECT_EQ(store.look().pattern, Pattern::flow);
    EXPECT_FALSE(shape->photoRow()->isVisible());
}

TEST_F(EditorFixture, PatternTilesCommitWithUndoAndTheSelectedOneAddsNothing) {
    open();
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Tab::shape));
    // Palette and scale are moved away from their defaults, so the comparison below shows that a
    // pattern click leaves the other fields alone.
    Look start = store.look();
    start.palette = 30;
    start.scale = 2;
    store.setLook(start);
    click(shape->grid()->tile(0));  // flow, already selected
    // Covers two things: setLook() adds no undo entry, and neither does a click on the tile that
    // is already selected.
    EXPECT_TRUE(store.history().empty());

    click(shape->grid()->tile(5));  // cells
    Look expected = start;
    expected.pattern = Pattern::cells;
    EXPECT_EQ(store.look(), expected);
    // The entry is the look before the change, which is what an undo has to bring back.
    EXPECT_EQ(store.history(), std::vector<Look>{start});
    EXPECT_TRUE(shape->grid()->tile(5)->isSelected());
    EXPECT_FALSE(shape->grid()->tile(0)->isSelected());
}

TEST_F(EditorFixture, ShapeKnobsWriteTheLookWithoutUndoAndRenderNothingWhileDragged) {
    open();
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Tab::shape));
    // Taken after open(), which renders the first pictures. The thumbnail key fixes scale to 1, so
    // dragging Scale changes no picture's key and the count must stay the same through the
    // release.
    const size_t batches = render.calls.size();
    Knob* scale = shape->knobs()[0];
    pressAndDrag(scale, 60);
    EXPECT_TRUE(scale->isDragging());
    EXPECT_GT(store.look().scale, 1.0f);
    release(scale, 60);
    EXPECT_TRUE(store.history().empty());
    EXPECT_EQ(render.calls.size(), batches);

    // A double click returns a knob to its initial value. Seed below shows it clearly, going from
    // 70 back to 12.
    QTest::mouseDClick(shape->knobs()[2], Qt::LeftButton);
    EXPECT_FLOAT_EQ(store.look().speed, 0.35f);
    Look look = store.look();
    look.seed = 70;
    // Set in the store and not through the knob, so the text read next proves that the knob
    // follows outside changes.
    store.setLook(look);
    EXPECT_EQ(shape->knobs()[3]->valueText(), QStringLiteral("70"));
    QTest::mouseDClick(shape->knobs()[3], Qt::LeftButton);
    EXPECT_FLOAT_EQ(store.look().seed, 12);
}

TEST_F(EditorFixture, AFailedPictureShowsThePlaceholderAndIsAskedForAgainNextTime) {
    Look dither = store.look();
    dither.pattern = Pattern::mesh;
    // Failures are matched by thumbnail key, so the mesh look is reduced first. This has to come
    // before open(), which asks for the pictures.
    render.failing = {thumbnailKey(dither)};
    open();
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Tab::shape));
    EXPECT_FALSE(shape->grid()->tile(1)->hasImage());
    EXPECT_TRUE(shape->grid()->tile(2)->hasImage());

    // Tile 1 gets its picture below only if the failure was not remembered as an answer.
    render.failing.clear();
    Look other = store.look();
    other.pattern = Pattern::plasma;
    store.commitLook(other);  // the tab is shown again with the new selection
    EXPECT_TRUE(shape->grid()->tile(1)->hasImage());
}

TEST_F(EditorFixture, PicturesWaitingForTheirProgramsComeInLaterBatchesAndNeverHoldTheEditor) {
    // Only the first three patterns of the picker have their programs built;
    // the others are asked for and become ready when the test says so.
    const std::vector<Pattern>& order = Patterns::pickerOrder();
    // isBuilt holds this vector by reference, so adding patterns to it later is what makes them
    // ready.
    std::vector<Pattern> built(order.begin(), order.begin() + 3);
    std::vector<Look> asked;
    auto isBuilt = [&built](const Look& key) {
        // The image pattern counts as built throughout, so the samples of the Dither tab never
        // wait in this test.
        return key.pattern == Pattern::image || std::find(built.begin(), built.end(), key.pattern) != built.end();
    };
    // Installed before open(), so the first request already meets the readiness check. The second
    // function of the pair only notes which looks it was asked to prepare.
    ThumbnailCache::shared().setRender(
        render.function(), {isBuilt, [&asked](const std::vector<Look>& keys) { asked.insert(asked.end(), keys.begin(), keys.end()); }});
    auto shapeBatches = [this] {
        std::vector<size_t> sizes;
        // A batch is sorted by its first look alone, which is enough as long as Shape and Dither
        // pictures do not share a batch.
        for (const FakeRender::Call& call : render.calls)
            if (call.looks.front().pattern != Pattern::image)  // dither samples draw the image pattern
                sizes.push_back(call.looks.size());
        return sizes;
    };
    auto nextPoll = [this] { time.advance(TabSection::readinessPoll); };

    open(720, false);
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Tab::shape));
    TileGrid* grid = shape->grid();
    EXPECT_EQ(shapeBatches(), std::vector<size_t>{3});  // what is built, in one batch
    EXPECT_TRUE(grid->tile(2)->hasImage());
    EXPECT_FALSE(grid->tile(3)->hasImage());
    EXPECT_EQ(grid->tile(3)->placeholder(), QStringLiteral("photo.badge.plus"));
    // 35 pictures less the 3 that are built; the Image tile has no photo and is not waited for.
    EXPECT_EQ(shape->picturesPending(), 32);
    ASSERT_EQ(asked.size(), 32u);  // the rest is asked for at once
    EXPECT_EQ(asked.front().pattern, order[3]);

    nextPoll();  // nothing new built: nothing rendered, nothing waited for
    EXPECT_EQ(shapeBatches().size(), 1u);
    // Adds places 3 to 19, which is 17 patterns, so tile 19 gets its picture while tile 20 still
    // waits.
    built.insert(built.end(), order.begin() + 3, order.begin() + 20);
    nextPoll();
    EXPECT_EQ(shapeBatches(), (std::vector<size_t>{3, 17}));
    EXPECT_TRUE(grid->tile(19)->hasImage());
    EXPECT_FALSE(grid->tile(20)->hasImage());

    // Another tab stops the Shape tab's polling; coming back goes on.
    auto* dither = section<DitherSection>(Tab::dither);
    // Everything is ready from here on, so Shape would render at once if it were still polling.
    // Five polls with another tab shown must leave its batches at 2.
    built = order;
    for (int poll = 0; poll < 5; ++poll)
        nextPoll();
    EXPECT_EQ(shapeBatches().size(), 2u);
    EXPECT_EQ(dither->picturesPending(), 0);
    EXPECT_TRUE(dither->grid()->tile(9)->hasImage());
    section<ShapeSection>(Tab::shape);
    EXPECT_EQ(shape->picturesPending(), 0);
    // 3 + 17 + 15 makes 35, so no picture was rendered a second time on the way back.
    EXPECT_EQ(shapeBatches(), (std::vector<size_t>{3, 17, 15}));  // each picture once
    for (int i = 0; i < 35; ++i)
        EXPECT_TRUE(grid->tile(i)->hasImage()) << i;
}

// --- Dither -----------------------------------------------------------------

TEST_F(EditorFixture, DitherTilesShowOneSubjectInTheLooksColoursAndCommitOnlyTheDither) {
    // The fields are given unusual values so that the samples show which they take over and which
    // they fix. Colours and levels must come through, while pixel, contrast, offset, invert and
    // the photo must not.
    Look look;
    look.pattern = Pattern::ripple;
    look.palette = 12;
    look.custom = std::vector<Rgb>{0x102030, 0xA0B0C0};
    look.pixel = 30;
    look.levels = 7;
    look.contrast = 1.6f;
    look.offset = 0.3f;
    look.invert = true;
    look.imagePath = writePhoto(data.path(), QStringLiteral("p.png"));
    store.setLook(look);
    open();
    // Drops the calls made while opening, so that only the Dither tab's samples are left to count.
    render.calls.clear();
    auto* dither = section<DitherSection>(Tab::dither);
    ASSERT_TRUE(dither);
    TileGrid* grid = dither->grid();
    // In the order of the Dither enum, because the sample at index i is checked against Dither(i)
    // below.
    const QStringList names{"Smooth", "Poster", "Bayer 4", "Bayer 8", "Noise", "Halftone", "Lines", "Diamond", "ASCII",
                            "Benday"};
    ASSERT_EQ(grid->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(grid->tile(i)->label(), names[i]);
        EXPECT_EQ(grid->tile(i)->objectName(), QStringLiteral("dither-%1").arg(i));
        EXPECT_EQ(grid->tile(i)->placeholder(), QStringLiteral("square"));
    }
    EXPECT_GT(grid->tile(9)->y(), grid->tile(8)->y());  // Benday alone in the last row

    const std::vector<Look> samples = renderedLooks(render);
    ASSERT_EQ(samples.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const Look& s = samples[size_t(i)];
        EXPECT_EQ(s.pattern, Pattern::image);
        EXPECT_EQ(s.dither, Dither(i));
        EXPECT_EQ(s.palette, 12);
        EXPECT_EQ(s.custom, look.custom);
        EXPECT_EQ(s.levels, 7);
        // A fixed size for the samples, not the look's 30.
        EXPECT_EQ(s.pixel, 22);
        EXPECT_EQ(s.contrast, 1);
        EXPECT_EQ(s.offset, 0);
        EXPECT_FALSE(s.invert);
        // The samples use the image pattern but carry no path, so the user's own photo is not
        // their subject.
        EXPECT_FALSE(s.imagePath);
    }

    click(grid->tile(5));
    Look expected = look;
    expected.dither = Dither::halftone;
    // Comparing the whole look shows that none of the samples' fixed values reach the store: pixel
    // is still 30 and not 22.
    EXPECT_EQ(store.look(), expected);
    EXPECT_EQ(store.history().size(), 1u);
    // The initial values are 8 and 5 although the look holds 30 and 7, so they do not depend on
    // the look.
    expectKnobs(dither->knobs(), {{"Pixel", 2, 40, 8, 1.0f, false}, {"Levels", 2, 16, 5, 1.0f, false}});
}

TEST_F(EditorFixture, DraggingLevelsHoldsThePicturesUntilTheDragEnds) {
    open();
    auto* dither = section<DitherSection>(Tab::dither);
    // Counts single looks over all calls, not batches, so one new set of samples adds 10.
    const size_t before = renderedLooks(render).size();
    Knob* levels = dither->knobs()[1];
    pressAndDrag(levels, levels->width() / 3);
    EXPECT_GT(store.look().levels, 5.0f);
    // Equal to its own rounding, so the drag moved in whole steps.
    EXPECT_EQ(store.look().levels, std::round(store.look().levels));
    EXPECT_EQ(renderedLooks(render).size(), before);  // nothing rendered during the drag
    EXPECT_TRUE(dither->grid()->tile(0)->hasImage());  // the old pictures stay
    release(levels, levels->width() / 3);
    const std::vector<Look> after = renderedLooks(render);
    // One set of ten for the final value. A set for each step passed in the drag would give more.
    ASSERT_EQ(after.size(), before + 10);
    EXPECT_EQ(after.back().levels, store.look().levels);
}

// --- Presets ----------------------------------------------------------------

TEST_F(EditorFixture, PresetsCaptionAndSelectionFollowTheListTheLookAndTheMotion) {
    open();
    auto* presets = section<PresetsSection>(Tab::presets);
    ASSERT_TRUE(presets);
    EXPECT_EQ(presets->grid()->count(), 0);
    EXPECT_EQ(presets->caption()->text(),
              QStringLiteral("Keeps the shape, colours, dither and every slider, ready to switch to from the tray."));

    Look other;
    other.pattern = Pattern::halo;
    // Motion is set before the presets come in, because a preset counts as selected only when both
    // its look and its motion match.
    store.setMotion(true);
    store.setPresets({preset("Mine", store.look(), true), preset("Still mine", store.look(), false),
                      preset("Halo", other, true)});
    EXPECT_EQ(presets->caption()->text(), QStringLiteral("Right-click a preset to rename or delete it."));
    TileGrid* grid = presets->grid();
    ASSERT_EQ(grid->count(), 3);
    EXPECT_EQ(grid->tile(0)->label(), QStringLiteral("Mine"));
    EXPECT_TRUE(grid->tile(0)->isSelected());
    EXPECT_FALSE(grid->tile(1)->isSelected());  // same look, other motion
    EXPECT_FALSE(grid->tile(2)->isSelected());

    // Clicking sets the motion even when the look is already the working one.
    click(grid->tile(1));
    EXPECT_FALSE(store.motion());
    // The look did not change and a change of motion alone is no undo step. The click on Halo
    // below does change the look and adds one entry.
    EXPECT_TRUE(store.history().empty());
    EXPECT_TRUE(grid->tile(1)->isSelected());
    EXPECT_FALSE(grid->tile(0)->isSelected());
    click(grid->tile(2));
    EXPECT_EQ(store.look(), other);
    EXPECT_TRUE(store.motion());
    EXPECT_EQ(store.history().size(), 1u);

    store.setPresets({});
    EXPECT_EQ(grid->count(), 0);
    // With the grid empty, tile(0) has to give null.
    EXPECT_FALSE(grid->tile(0));
}

TEST_F(EditorFixture, SaveAsPresetNamesItFromThePromptOrTheSuggestedTitle) {
    open();
    auto* presets = section<PresetsSection>(Tab::presets);
    // Used one per prompt, in order. Blank text falls back to the look's title, padded text is
    // trimmed to "Evening", and the second button saves nothing although text was typed.
    alerts.answers = {{AlertResponse::firstButton, QStringLiteral("   "), {}},
                      {AlertResponse::firstButton, QStringLiteral("  Evening  "), {}},
                      {AlertResponse::secondButton, QStringLiteral("Cancelled"), {}}};
    const QString title = store.look().title();
    for (int i = 0; i < 3; ++i) {
        click(presets->saveButton());
        // Before runDue() only the prompts of earlier rounds have been shown: 0, 1 and 2 for the
        // three clicks.
        EXPECT_EQ(alerts.shown.size(), size_t(i));  // one turn later
        time.runDue();
    }
    ASSERT_EQ(alerts.shown.size(), 3u);
    EXPECT_EQ(alerts.shown.front().message, QStringLiteral("Save as preset"));
    ASSERT_EQ(store.presets().size(), 2u);
    EXPECT_EQ(store.presets()[0].name, title);
    EXPECT_EQ(store.presets()[1].name, QStringLiteral("Evening"));
    EXPECT_EQ(store.presets()[1].look, store.look());
    EXPECT_EQ(store.presets()[1].motion, store.motion());
    // The two presets share look and motion, so the id is what tells them apart whatever their
    // names.
    EXPECT_NE(store.presets()[0].id, store.presets()[1].id);
    // Saved to the defaults, shown last and selected.
    EXPECT_TRUE(defaults->contains(QStringLiteral("presets")));
    EXPECT_EQ(presets->grid()->count(), 2);
    EXPECT_TRUE(presets->grid()->tile(1)->isSelected());
}

TEST_F(EditorFixture, ContextMenuRenamesTheSamePresetOnlyAndDeletesWithoutAsking) {
    Look other;
    other.pattern = Pattern::halo;
    store.setPresets({preset("First", store.look(), true), preset("Second", other, false)});
    open();
    auto* presets = section<PresetsSection>(Tab::presets);
    // Kept through the rename and the edit below, so the test relies on the grid updating this
    // tile in place and not replacing it.
    Tile* second = presets->grid()->tile(1);

    // Needs the previous menu closed first, or the check that no menu is open yet would fail. The
    // result can be null if none came up.
    auto openMenu = [&](Tile* tile) -> QMenu* {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), tile->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(tile, &menuEvent);
        EXPECT_FALSE(presets->menu());  // one turn later
        time.runDue();
        return presets->menu();
    };
    // Gives null for a text that is not in the menu, and the callers trigger the result unchecked.
    // The asserts on the first menu confirm both texts.
    auto item = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    };

    // Rename: trimmed.
    QMenu* menu = openMenu(second);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Rename..."));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Delete"));
    alerts.answers = {{AlertResponse::firstButton, QStringLiteral("  Halo at night "), {}}};
    item(menu, QStringLiteral("Rename..."))->trigger();
    menu->close();
    // The trigger only asks for the rename; the prompt appears in this turn, after the menu has
    // closed.
    time.runDue();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown.back().message, QStringLiteral("Rename preset"));
    EXPECT_EQ(store.presets()[1].name, QStringLiteral("Halo at night"));
    EXPECT_EQ(second->label(), QStringLiteral("Halo at night"));

    // A preset changed while the prompt was open is left alone.
    menu = openMenu(second);
    // The third field runs while the prompt is up. It turns the preset's motion from false to
    // true, so the preset no longer equals the one the prompt was opened for and "Too late" is
    // dropped. It captures by reference, which holds because runDue() below calls it within this
    // scope.
    alerts.answers = {{AlertResponse::firstButton, QStringLiteral("Too late"), [&] {
                           store.editPresets([](std::vector<Preset>& list) { list[1].motion = true; });
                       }}};
    item(menu, QStringLiteral("Rename..."))->trigger();
    menu->close();
    time.runDue();
    EXPECT_EQ(store.presets()[1].name, QStringLiteral("Halo at night"));

    // Delete: at once, the working look untouched.
    store.commitLook(other);
    menu = openMenu(second);
    item(menu, QStringLiteral("Delete"))->trigger();
    menu->close();
    // Checked without runDue(), so the preset has to be gone without waiting for another turn.
    ASSERT_EQ(store.presets().size(), 1u);
    EXPECT_EQ(store.presets()[0].name, QStringLiteral("First"));
    EXPECT_EQ(store.look(), other);
    EXPECT_EQ(presets->grid()->count(), 1);
    // Both prompts came from the two renames.
    EXPECT_EQ(alerts.shown.size(), 2u);  // no confirmation
}
