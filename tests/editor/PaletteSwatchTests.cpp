/*
 * Puts a PaletteSwatch in a real window and checks what it draws, which clicks it takes and what
 * it offers to accessibility. make() gives the swatch callbacks that only count, so a test learns
 * which action ran from edits, deletes and chosen. Colour checks render the swatch over black and
 * read single pixels. A second make() replaces the swatch but leaves the counters as they were.
 */
#include "ControlTestSupport.h"
#include "editor/controls/PaletteSwatch.h"
#include "ui/Animations.h"

#include <QTest>

#include <memory>

namespace {

const QString editAction = QStringLiteral("Edit");
const QString deleteAction = QStringLiteral("Delete");

class PaletteSwatchTest : public ::testing::Test {
protected:
    // An action that is not wanted is passed as an empty std::function, not as one that does
    // nothing. A failed ASSERT leaves only this helper, so the test body would still go on.
    void make(std::vector<Rgb> colours, bool selected, bool withEdit, bool withDelete) {
        Palette palette{QStringLiteral("Mine 1"), std::move(colours), QString()};
        swatch = std::make_unique<PaletteSwatch>(
            palette, selected, withEdit ? std::function<void()>([this] { ++edits; }) : std::function<void()>(),
            withDelete ? std::function<void()>([this] { ++deletes; }) : std::function<void()>(), [this] { ++chosen; });
        swatch->resize(110, PaletteSwatch::fixedHeight);
        swatch->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(swatch.get()));
    }

    // Lightness of the stripes' border in the middle of their top edge.
    int borderLightness() {
        // At the width of 110 set in make() this reads x 55 in row 0.
        const QImage image = drawnOnDark(*swatch, Qt::black);
        return lightness(image.pixel(swatch->width() / 2, 0));
    }

    // Declared before the swatch, so it is built first and destroyed last and covers the swatch's
    // whole life. The tests read the new look right after an event, without waiting.
    Animations::InstantScope instant;
    std::unique_ptr<PaletteSwatch> swatch;
    int edits = 0, deletes = 0, chosen = 0;
};

// Black stripes on a black ground, so the lightness measured comes from the border or the name
// alone.
const std::vector<Rgb> black5{0, 0, 0, 0, 0};

}  // namespace

TEST_F(PaletteSwatchTest, IconsAndActionsFollowWhatTheCreatorGave) {
    struct Case {
        const char* name;
        bool withEdit, withDelete;
        // Equals withEdit in all four rows: a delete action alone brings up no icons, yet it is
        // still offered to accessibility.
        bool iconsOnHover;
        // Compared as a list, so the order counts: press, then edit, then delete.
        QStringList actions;
    } const cases[] = {
        {"built-in", false, false, false, {QAccessibleActionInterface::pressAction()}},
        {"user palette", true, true, true, {QAccessibleActionInterface::pressAction(), editAction, deleteAction}},
        {"delete only", false, true, false, {QAccessibleActionInterface::pressAction(), deleteAction}},
        {"editAction only", true, false, true, {QAccessibleActionInterface::pressAction(), editAction}},
    };
    for (const Case& c : cases) {
        make({0x112233, 0x445566}, false, c.withEdit, c.withDelete);
        EXPECT_FALSE(swatch->showsIcons()) << c.name;
        sendEnter(swatch.get());
        EXPECT_TRUE(swatch->isHovered()) << c.name;
        EXPECT_EQ(swatch->showsIcons(), c.iconsOnHover) << c.name;
        EXPECT_EQ(actionsOf(swatch->stripes()), c.actions) << c.name;
        sendLeave(swatch.get());
        EXPECT_FALSE(swatch->showsIcons()) << c.name;
    }
}

TEST_F(PaletteSwatchTest, ClicksAndAccessibilityRunTheirActions) {
    make({0x112233, 0x445566}, true, true, true);
    QAccessibleInterface* interface = accessibleOf(swatch->stripes());
    EXPECT_EQ(interface->text(QAccessible::Name), QStringLiteral("Mine 1 palette"));
    EXPECT_TRUE(interface->state().selected);

    QTest::mouseClick(swatch->stripes(), Qt::LeftButton, {}, QPoint(50, 11));
    EXPECT_EQ(chosen, 1);
    doAction(swatch->stripes(), editAction);
    doAction(swatch->stripes(), deleteAction);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(deletes, 1);

    // The icons take clicks only while shown.
    const QPoint pencil = swatch->editIconRect().center().toPoint();
    const QPoint trash = swatch->deleteIconRect().center().toPoint();
    // Not hovered yet, so edits keeps the 1 from the accessible action. After the enter event one
    // click on each icon takes both counters to 2.
    QTest::mouseClick(swatch.get(), Qt::LeftButton, {}, pencil);
    EXPECT_EQ(edits, 1);
    sendEnter(swatch.get());
    QTest::mouseClick(swatch.get(), Qt::LeftButton, {}, pencil);
    QTest::mouseClick(swatch.get(), Qt::LeftButton, {}, trash);
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(deletes, 2);
    // Still 1 from the click on the stripes: a click on an icon must not choose the palette as
    // well.
    EXPECT_EQ(chosen, 1);

    swatch->setSelected(false);
    // The interface obtained before the change is asked again, so it has to report the current
    // state.
    EXPECT_FALSE(interface->state().selected);
}

TEST_F(PaletteSwatchTest, TheTrashDoesNothingWithoutADeleteAction) {
    make({0x112233, 0x445566}, false, true, false);
    sendEnter(swatch.get());
    // The edit action is what brings the icons up; without this the click below would prove
    // nothing about a visible trash.
    ASSERT_TRUE(swatch->showsIcons());
    QTest::mouseClick(swatch.get(), Qt::LeftButton, {}, swatch->deleteIconRect().center().toPoint());
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(chosen, 0);
}

TEST_F(PaletteSwatchTest, BorderBrightensOnHoverAndIsBrightWhenSelected) {
    make(black5, false, false, false);
    const int resting = borderLightness();
    sendEnter(swatch.get());
    const int hovered = borderLightness();
    // Over black the lightness is the border's share of 255: 0.08 gives 20.4, so 18 to 23 pass,
    // and 0.25 gives 63.75, so 61 to 66 pass.
    EXPECT_NEAR(resting, 0.08 * 255, 3);
    EXPECT_NEAR(hovered, 0.25 * 255, 3);

    // Selected while still hovered, then measured again after leaving: 0.95 both times, so
    // selection outranks hover.
    swatch->setSelected(true);
    EXPECT_NEAR(borderLightness(), 0.95 * 255, 3);
    sendLeave(swatch.get());
    EXPECT_NEAR(borderLightness(), 0.95 * 255, 3);
}

TEST_F(PaletteSwatchTest, TheNameIsFullWhiteOnlyWhenSelected) {
    make(black5, false, false, false);
    const auto brightestName = [this] {
        const QImage image = drawnOnDark(*swatch, Qt::black);
        int brightest = 0;
        // Starts below the stripes and the gap, where the name is drawn. The maximum is taken
        // because smoothed glyph edges are darker than the text colour.
        for (int y = PaletteSwatch::stripesHeight + PaletteSwatch::spacing; y < image.height(); ++y)
            for (int x = 0; x < 40; ++x)
                brightest = std::max(brightest, lightness(image.pixel(x, y)));
        return brightest;
    };
    EXPECT_NEAR(brightestName(), 0.62 * 255, 8);
    swatch->setSelected(true);
    EXPECT_GT(brightestName(), 245);
}

TEST_F(PaletteSwatchTest, StripesShareTheWidthEquallyAndIgnoreTheTopBits) {
    struct Case {
        std::vector<Rgb> colours;
    } const cases[] = {
        {{0x101010, 0x404040, 0x707070, 0xA0A0A0, 0xD0D0D0}},
        {{0x2040C0, 0xC04020}},
    };
    for (const Case& c : cases) {
        make(c.colours, false, false, false);
        const QImage image = drawnOnDark(*swatch, Qt::black);
        const int y = PaletteSwatch::stripesHeight / 2;
        const int width = swatch->width();
        const int count = int(c.colours.size());
        for (int i = 0; i < count; ++i) {
            // Every stripe is width / count wide, give or take the rounding.
            const QRgb expected = 0xFF000000 | c.colours[size_t(i)];
            // With width 110 and five stripes, stripe 1 covers 22 to 43 and x 24 to 41 is tested.
            // The limits of 3 in the loop keep the outer edges out.
            const int from = width * i / count + 2, to = width * (i + 1) / count - 2;
            for (int x = std::max(from, 3); x < std::min(to, width - 3); ++x)
                ASSERT_EQ(image.pixel(x, y), expected) << "stripe " << i << " x " << x;
        }
    }

    // The top bytes 0xFF and 0x12 must not change a single pixel against the same colours without
    // them.
    make({0xFF2040C0, 0x12C04020}, false, false, false);
    const QImage high = drawnOnDark(*swatch, Qt::black);
    make({0x2040C0, 0xC04020}, false, false, false);
    EXPECT_EQ(high, drawnOnDark(*swatch, Qt::black));
}
