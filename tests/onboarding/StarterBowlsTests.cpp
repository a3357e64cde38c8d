/*
 * Pins the starter looks to a literal table, then checks the two lookups built on them: from a
 * look back to its caption, and from an id to its bowl. The table is compared by position, so a
 * reordered list fails even if its looks are unchanged.
 */
#include "model/Palette.h"
#include "onboarding/StarterBowls.h"

#include <gtest/gtest.h>

namespace {

TEST(StarterBowls, TheSixLooksAreTheDefaultLookWithTheirOwnShapeColoursAndDither) {
    struct Row {
        const char* id;
        Pattern pattern;
        int64_t palette;
        Dither dither;
        float pixel;
        float levels;
    };
    const std::vector<Row> rows = {
        {"Tomato Bisque", Pattern::flow, 0, Dither::bayer8, 8, 5},
        {"Miso Tide", Pattern::ripple, 1, Dither::halftone, 10, 5},
        {"Borscht", Pattern::mesh, 3, Dither::bayer4, 6, 4},
        {"Green Curry", Pattern::topo, 4, Dither::posterize, 5, 4},
        {"Split Pea", Pattern::cells, 9, Dither::bayer8, 10, 4},
        {"Clam Chowder", Pattern::aurora, 8, Dither::noise, 6, 2},
    };
    const std::vector<Bowl>& bowls = starterBowls();
    // Stops here on a size mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(bowls.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        // Starts from the default look, so a field the table leaves out must still hold its
        // default in the starter bowl.
        Look expected;
        expected.pattern = rows[i].pattern;
        expected.palette = rows[i].palette;
        expected.dither = rows[i].dither;
        expected.pixel = rows[i].pixel;
        expected.levels = rows[i].levels;
        EXPECT_EQ(bowls[i].id, QString::fromLatin1(rows[i].id));
        EXPECT_EQ(bowls[i].look, expected);
        // The levels are the palette row's colour count.
        EXPECT_EQ(size_t(bowls[i].look.levels), Palette::row(rows[i].palette).hex.size());
    }
    EXPECT_EQ(bowls.front().look, Look()) << "the first starter look is the default look";
}

TEST(StarterBowls, TheCaptionNamesTheFirstLookWithTheSamePatternAndPalette) {
    // Index 2 is Borscht. Changing its dither and seed keeps the caption, while moving its palette
    // from 3 to 5 loses it, although the pattern still matches.
    Look dithered = starterBowls()[2].look;
    dithered.dither = Dither::ascii;
    dithered.seed = 3;
    Look otherPalette = starterBowls()[2].look;
    otherPalette.palette = 5;
    Look own;
    own.pattern = Pattern::plasma;
    const std::vector<std::pair<Look, QString>> cases = {
        {starterBowls()[0].look, QStringLiteral("Tomato Bisque")},
        {starterBowls()[5].look, QStringLiteral("Clam Chowder")},
        {dithered, QStringLiteral("Borscht")},
        {otherPalette, QString()},
        {own, QString()},
    };
    for (const auto& [look, caption] : cases)
        EXPECT_EQ(bowlCaption(look), caption) << look.title().toStdString();
}

TEST(StarterBowls, LookupByName) {
    // A null result ends the test before the next line dereferences it.
    ASSERT_NE(bowlWithId(QStringLiteral("Split Pea")), nullptr);
    EXPECT_EQ(bowlWithId(QStringLiteral("Split Pea"))->look.pattern, Pattern::cells);
    EXPECT_EQ(bowlWithId(QStringLiteral("Gazpacho")), nullptr);
}

}  // namespace
