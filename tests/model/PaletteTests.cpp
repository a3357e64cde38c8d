/*
 * Pins the built-in palette catalogue against tables written out here: names, colour counts,
 * groups and, for some rows, exact colours, all by row position. Further tests check rules on the
 * colours themselves: 24-bit values, steady steps in brightness, and enough visible difference
 * between neighbours and between rows. The last ones cover how any 64-bit number is wrapped to a
 * row and how the grouped rows form sections. A change to the catalogue has to be made in these
 * tables as well, and a row inserted in the middle shifts the expected position of all rows after
 * it.
 */
#include "model/Palette.h"
#include "model/PaletteMeasures.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Weighted brightness from 0 to 255, taken directly from the stored channel values; the weights
// add up to 1. It serves to order colours within a row. For 0x0B0503 it gives 0.299 * 11 + 0.587 *
// 5 + 0.114 * 3, about 6.57.
double luma(Rgb colour) {
    return 0.299 * ((colour >> 16) & 0xFF) + 0.587 * ((colour >> 8) & 0xFF) + 0.114 * (colour & 0xFF);
}

// Turns colours into text so that a failed comparison prints readable hex instead of decimal
// numbers.
QString hexList(const std::vector<Rgb>& colours) {
    QStringList parts;
    // Padding keeps leading zeros: 0x000A2E becomes 000A2E and not A2E. Longer values are not cut,
    // so stray bits above the 24 would still show up as extra digits.
    for (Rgb colour : colours)
        parts << QString::number(colour, 16).toUpper().rightJustified(6, u'0');
    return parts.join(u' ');
}

// One line of the expected catalogue. The names are UTF-16 literals, which lets the table hold a
// non-ASCII letter and be converted with fromUtf16 when compared.
struct ExpectedRow {
    // Repeats the position in the table, so that a line can be read by itself and its row is
    // looked up by number.
    int index;
    const char16_t* name;
    int colourCount;
    // Empty for rows 0 to 11, which belong to no section.
    const char16_t* group;
};

// Every row by position: the stored order that looks refer to.
const ExpectedRow expectedRows[] = {
    {0, u"Ember", 5, u""},
    {1, u"Tide", 5, u""},
    {2, u"Dusk", 5, u""},
    {3, u"Bloom", 4, u""},
    {4, u"Acid", 4, u""},
    {5, u"Mint", 4, u""},
    {6, u"Chrome", 5, u""},
    {7, u"Mono", 4, u""},
    {8, u"Paper", 2, u""},
    {9, u"Pocket", 4, u""},
    {10, u"Cobalt", 3, u""},
    {11, u"Rust", 4, u""},
    {12, u"Gold", 5, u"Metal"},
    {13, u"Copper", 5, u"Metal"},
    {14, u"Gunmetal", 5, u"Metal"},
    {15, u"Rose Gold", 5, u"Metal"},
    {16, u"Mercury", 4, u"Metal"},
    {17, u"Cobalt Melt", 4, u"Metal"},
    {18, u"Frost", 5, u"Metal"},
    {19, u"Fuchsine", 4, u"Metal"},
    {20, u"Gilt", 5, u"Metal"},
    {21, u"Orchid", 5, u"Metal"},
    {22, u"Verdigris", 5, u"Metal"},
    {23, u"Charcoal Satin", 4, u"Silk"},
    {24, u"Velvet Hour", 4, u"Silk"},
    {25, u"Garnet", 4, u"Silk"},
    {26, u"Afterglow", 5, u"Silk"},
    {27, u"Glacier", 5, u"Silk"},
    {28, u"Gold Leaf", 5, u"Silk"},
    {29, u"Jade", 4, u"Silk"},
    {30, u"Jade Silk", 5, u"Silk"},
    {31, u"Moonsilk", 4, u"Silk"},
    {32, u"Moss Silk", 5, u"Silk"},
    {33, u"Regalia", 5, u"Silk"},
    {34, u"Rose Silk", 5, u"Silk"},
    {35, u"Smolder", 5, u"Silk"},
    {36, u"Tidewater", 5, u"Silk"},
    {37, u"Ultra Silk", 4, u"Silk"},
    {38, u"Undertow", 5, u"Silk"},
    {39, u"Nightfold", 5, u"Fold"},
    {40, u"Paper Crease", 5, u"Fold"},
    {41, u"Riptide", 5, u"Fold"},
    {42, u"Deepwater", 5, u"Fold"},
    {43, u"Indigo", 5, u"Fold"},
    {44, u"Malachite", 5, u"Fold"},
    {45, u"Nocturne", 4, u"Fold"},
    {46, u"Pewter", 5, u"Fold"},
    {47, u"Satin Ember", 5, u"Fold"},
    {48, u"Sea Glass", 5, u"Fold"},
    {49, u"Undertone", 4, u"Fold"},
    {50, u"Verdure", 5, u"Fold"},
    {51, u"Glasswork", 5, u"Threads"},
    {52, u"Petal Arc", 4, u"Threads"},
    {53, u"Refraction", 5, u"Threads"},
    {54, u"Afterhours", 4, u"Threads"},
    {55, u"Aqua Thread", 5, u"Threads"},
    {56, u"Chroma Arc", 4, u"Threads"},
    {57, u"Gold Thread", 4, u"Threads"},
    {58, u"Green Thread", 4, u"Threads"},
    {59, u"Lumen", 4, u"Threads"},
    {60, u"Moon Thread", 4, u"Threads"},
    {61, u"Prism Paper", 4, u"Threads"},
    {62, u"Rose Thread", 5, u"Threads"},
    {63, u"Slick", 5, u"Threads"},
    {64, u"Solar Thread", 5, u"Threads"},
    {65, u"Vesper", 5, u"Threads"},
    {66, u"Nova", 5, u"Beams"},
    {67, u"Spotlight", 4, u"Beams"},
    {68, u"Projector", 5, u"Beams"},
    {69, u"Comet", 4, u"Beams"},
    {70, u"Flood", 5, u"Beams"},
    {71, u"Cathedral", 5, u"Beams"},
    {72, u"Emerald Beam", 5, u"Beams"},
    {73, u"Footlight", 5, u"Beams"},
    {74, u"Hologram", 5, u"Beams"},
    {75, u"House Lights", 5, u"Beams"},
    {76, u"Laser Green", 4, u"Beams"},
    {77, u"Lighthouse", 5, u"Beams"},
    {78, u"Nave", 5, u"Beams"},
    {79, u"Nimbus", 4, u"Beams"},
    {80, u"Searchlight", 5, u"Beams"},
    {81, u"Signal", 4, u"Beams"},
    {82, u"Smoke", 5, u"Beams"},
    {83, u"Stage Left", 4, u"Beams"},
    {84, u"Stagelight", 5, u"Beams"},
    {85, u"Ultrabeam", 4, u"Beams"},
    {86, u"Spectral Sea", 5, u"Exposure"},
    {87, u"Film Blue", 5, u"Exposure"},
    {88, u"Cyan Drift", 5, u"Exposure"},
    {89, u"Static Sunset", 5, u"Exposure"},
    {90, u"Absinthe", 5, u"Exposure"},
    {91, u"Ash Trail", 5, u"Exposure"},
    {92, u"Darkroom", 5, u"Exposure"},
    {93, u"Gold Trail", 5, u"Exposure"},
    {94, u"Graphite", 5, u"Exposure"},
    {95, u"Jade Trail", 5, u"Exposure"},
    {96, u"Nebula", 5, u"Exposure"},
    {97, u"Neon Orchid", 5, u"Exposure"},
    {98, u"Overgrowth", 5, u"Exposure"},
    {99, u"Red Shift", 5, u"Exposure"},
    {100, u"Spectral Rose", 5, u"Exposure"},
    {101, u"Spectral Rust", 5, u"Exposure"},
    {102, u"Spectral Violet", 5, u"Exposure"},
    {103, u"Tangerine", 5, u"Exposure"},
    {104, u"Toxic", 5, u"Exposure"},
    {105, u"Ultra Trail", 5, u"Exposure"},
    {106, u"Ice Curtain", 5, u"Curtain"},
    {107, u"Kiruna", 5, u"Curtain"},
    {108, u"Polar", 5, u"Curtain"},
    {109, u"Solar Wind", 5, u"Curtain"},
    {110, u"Lofoten", 5, u"Curtain"},
    {111, u"Nunavut", 5, u"Curtain"},
    {112, u"Tromsø", 5, u"Curtain"},
    {113, u"Hearth", 5, u"Dawn"},
    {114, u"Amethyst", 4, u"Dawn"},
    {115, u"Ash Dawn", 5, u"Dawn"},
    {116, u"Goldrise", 4, u"Dawn"},
    {117, u"Green Dawn", 5, u"Dawn"},
    {118, u"Lilac Dawn", 4, u"Dawn"},
    {119, u"Lime Rise", 5, u"Dawn"},
    {120, u"Mintrise", 4, u"Dawn"},
    {121, u"Moonrise", 4, u"Dawn"},
    {122, u"Red Giant", 5, u"Dawn"},
    {123, u"Riverlight", 4, u"Dawn"},
    {124, u"Lunar", 5, u"Planet"},
    {125, u"Ice Giant", 5, u"Planet"},
    {126, u"Earthshine", 5, u"Planet"},
    {127, u"Europa", 5, u"Planet"},
    {128, u"Low Orbit", 5, u"Planet"},
    {129, u"Aquarius", 4, u"Planet"},
    {130, u"Callisto", 4, u"Planet"},
    {131, u"Crescent", 4, u"Planet"},
    {132, u"Dione", 4, u"Planet"},
    {133, u"Greenshine", 4, u"Planet"},
    {134, u"Io", 4, u"Planet"},
    {135, u"Vellicor", 4, u"Planet"},
    {136, u"Limelight", 4, u"Planet"},
    {137, u"Nereid", 4, u"Planet"},
    {138, u"Rosette", 5, u"Planet"},
    {139, u"Titan", 3, u"Planet"},
    {140, u"Triton", 4, u"Planet"},
    {141, u"Venus", 4, u"Planet"},
    {142, u"Verdant", 3, u"Planet"},
    {143, u"Corona", 5, u"Halo"},
    {144, u"Blue Hour", 5, u"Halo"},
    {145, u"Solstice", 5, u"Halo"},
    {146, u"Iris", 5, u"Halo"},
    {147, u"Orrady", 5, u"Halo"},
    {148, u"Blue Corona", 5, u"Halo"},
    {149, u"CGA Sunset", 5, u"Halo"},
    {150, u"Chromosphere", 5, u"Halo"},
    {151, u"Glacier Eclipse", 5, u"Halo"},
    {152, u"Green Flash", 5, u"Halo"},
    {153, u"Jade Eclipse", 5, u"Halo"},
    {154, u"Low Green", 5, u"Halo"},
    {155, u"Obsidian Sun", 5, u"Halo"},
    {156, u"Penumbra", 5, u"Halo"},
    {157, u"Solar Flare", 5, u"Halo"},
    {158, u"Totality", 4, u"Halo"},
    {159, u"Violet Corona", 5, u"Halo"},
    {160, u"Aperture", 5, u"Halo"},
    {161, u"Ascent", 3, u"Halo"},
    {162, u"Dispersion", 4, u"Halo"},
    {163, u"Emerald Ring", 5, u"Halo"},
    {164, u"Firewheel", 4, u"Halo"},
    {165, u"Gold Ring", 4, u"Halo"},
    {166, u"Lagoon Ring", 4, u"Halo"},
    {167, u"Lumina", 4, u"Halo"},
    {168, u"Ochre Void", 5, u"Halo"},
    {169, u"Oculus", 5, u"Halo"},
    {170, u"Orbital", 4, u"Halo"},
    {171, u"Pupil", 5, u"Halo"},
    {172, u"Sapphire Ring", 5, u"Halo"},
    {173, u"Ultraviolet", 3, u"Halo"},
    {174, u"Wormhole", 5, u"Halo"},
    {175, u"Ember Orbit", 5, u"Orbit"},
    {176, u"Cobalt Orbit", 4, u"Orbit"},
    {177, u"Fog Lamp", 5, u"Orbit"},
    {178, u"Night Drive", 5, u"Orbit"},
    {179, u"Night Shift", 4, u"Orbit"},
    {180, u"Pinhole", 5, u"Orbit"},
    {181, u"Silver Nitrate", 5, u"Orbit"},
    {182, u"Tangerine Orbit", 5, u"Orbit"},
    {183, u"Ultramarine", 5, u"Orbit"},
    {184, u"Vesta", 5, u"Orbit"},
    {185, u"Greenhouse", 4, u"Tiles"},
    {186, u"Lantern", 5, u"Tiles"},
    {187, u"Bloomgrid", 5, u"Tiles"},
    {188, u"Canopy", 5, u"Tiles"},
    {189, u"Chlorophyll", 5, u"Tiles"},
    {190, u"Cinder Grid", 5, u"Tiles"},
    {191, u"Dusk Grid", 5, u"Tiles"},
    {192, u"Ember Grid", 5, u"Tiles"},
    {193, u"Ember Pane", 5, u"Tiles"},
    {194, u"Fern", 5, u"Tiles"},
    {195, u"Frostpane", 5, u"Tiles"},
    {196, u"Green Room", 5, u"Tiles"},
    {197, u"Icefall", 5, u"Tiles"},
    {198, u"Ingot", 5, u"Tiles"},
    {199, u"Lagoon Grid", 5, u"Tiles"},
    {200, u"Lichen", 5, u"Tiles"},
    {201, u"Mosaic", 5, u"Tiles"},
    {202, u"Night Pool", 5, u"Tiles"},
    {203, u"Nightglass", 5, u"Tiles"},
    {204, u"Peridot", 5, u"Tiles"},
    {205, u"Quartz", 5, u"Tiles"},
    {206, u"Ruby Block", 5, u"Tiles"},
    {207, u"Stained", 5, u"Tiles"},
    {208, u"Coldlight", 5, u"Ribbon"},
    {209, u"Kiln", 5, u"Ribbon"},
    {210, u"Cobalt Rise", 5, u"Ribbon"},
    {211, u"Afterimage", 5, u"Ribbon"},
    {212, u"Bitfield", 4, u"Ribbon"},
    {213, u"Brass", 5, u"Ribbon"},
    {214, u"Ink Dawn", 3, u"Ribbon"},
    {215, u"Lowres Dawn", 5, u"Ribbon"},
    {216, u"Magenta Bit", 5, u"Ribbon"},
    {217, u"Pixel Moon", 4, u"Ribbon"},
    {218, u"Scanline", 5, u"Ribbon"},
    {219, u"Signal Green", 4, u"Ribbon"},
    {220, u"Terminal", 5, u"Ribbon"},
    {221, u"Tideline", 4, u"Ribbon"},
};

// The rows whose colours other parts of the program rely on.
const std::map<int, std::vector<Rgb>> fixedColours = {
    {0, {0x0B0503, 0x5A0E02, 0xE0440E, 0xFFB347, 0xFFF1C9}},
    {1, {0x020816, 0x0B2A5B, 0x1F7AE0, 0x7FD4FF, 0xE9FBFF}},
    {2, {0x0E0B26, 0x3C1E6E, 0xC2417A, 0xFF9E5E, 0xFFE3A3}},
    {3, {0x14020F, 0x6B0F4E, 0xFF4FA3, 0xFFC2DD}},
    {4, {0x0A0A0A, 0x1D3B12, 0x7BD41F, 0xE8FF3A}},
    {5, {0x03140F, 0x0F4D3A, 0x3FD3A0, 0xD9FFEF}},
    {6, {0x050507, 0x2A2D34, 0x8E96A3, 0xDDE3EA, 0xFFFFFF}},
    {7, {0x000000, 0x3A3A3A, 0x9A9A9A, 0xFFFFFF}},
    {8, {0x1B1B1F, 0xE9E4D8}},
    {9, {0x0F380F, 0x306230, 0x8BAC0F, 0x9BBC0F}},
    {10, {0x000A2E, 0x0033CC, 0xF2F2F2}},
    {11, {0x120904, 0x7A2E0E, 0xC9A27E, 0xF3E9DC}},
    {18, {0xF5FCFE, 0x98ADC7, 0x7F99B9, 0x6880A0, 0x526A88}},
    {40, {0xEEECE8, 0xD9DEFA, 0xA9B9FF, 0x6E8DFF, 0x1A1F4A}},
    {51, {0xEEF0F6, 0x9FB2FF, 0xB08CFF, 0x3552FF, 0x1A2A9E}},
    {59, {0xF5F2EC, 0xF8D4DA, 0xCB74C1, 0x965DEA}},
    {61, {0xF5F3F1, 0xECE5EA, 0xBB9DA0, 0x2B9BEE}},
    {112, {0x070309, 0x19402E, 0x41654F, 0x758F78, 0x94AC91}},
    {139, {0x050301, 0x927B49, 0xF2D17A}},
    {142, {0x020403, 0x6F8440, 0xB5D94D}},
    {161, {0x05030B, 0x3E2F80, 0x443789}},
    {173, {0x050211, 0x42148C, 0x4C1F97}},
    {214, {0xE4E2DC, 0xCB3E68, 0x0C0C21}},
};

// These rows start with their lightest colour. Row 214, for example, runs from 0xE4E2DC down to
// 0x0C0C21. All six also appear in fixedColours, so their exact values are pinned too.
const QSet<int> lightToDarkRows = {18, 40, 51, 59, 61, 214};

// Compares each stored row with the table line of the same index. Looks keep a palette as a
// number, so a row that moved would give existing looks other colours even though the catalogue
// still held the same rows.
TEST(PaletteCatalogue, RowsHaveTheirNamesColourCountsAndGroupsInStoredOrder) {
    const std::vector<Palette>& rows = Palette::builtIn();
    // The sizes are asserted first, because the loop below indexes rows with the numbers from the
    // table and must not run past the end.
    ASSERT_EQ(rows.size(), std::size(expectedRows));
    // builtInCount is a separate constant, so it has to be kept equal to the real number of rows.
    ASSERT_EQ(static_cast<int>(rows.size()), Palette::builtInCount);
    for (const ExpectedRow& expected : expectedRows) {
        // Adds the row number to the message of any check that fails inside this pass of the loop.
        SCOPED_TRACE(expected.index);
        const Palette& row = rows[static_cast<size_t>(expected.index)];
        EXPECT_EQ(row.name, QString::fromUtf16(expected.name));
        EXPECT_EQ(static_cast<int>(row.hex.size()), expected.colourCount);
        EXPECT_EQ(row.group, QString::fromUtf16(expected.group));
    }
}

// Guards the spread of row lengths as a whole. No row goes beyond five colours, which is also the
// number of colour slots in the uniform block, so a built-in palette is never cut short there.
TEST(PaletteCatalogue, ColourCountsSplitAsOneTwoSixThreesAndTheRestFoursAndFives) {
    // Maps a colour count to the number of rows that have it; a missing key starts at zero when it
    // is first raised.
    std::map<size_t, int> rowsByCount;
    for (const Palette& row : Palette::builtIn())
        ++rowsByCount[row.hex.size()];
    // 1 + 6 + 63 + 152 = 222, the whole catalogue. Comparing complete maps also catches a length
    // that should not occur, such as a row with one or six colours, because it would add a key.
    const std::map<size_t, int> expected = {{2, 1}, {3, 6}, {4, 63}, {5, 152}};
    EXPECT_EQ(rowsByCount, expected);
    EXPECT_EQ(Palette::builtIn()[8].name, u"Paper");
    EXPECT_EQ(Palette::builtIn()[8].hex.size(), 2u);
}

// The other tests would accept a slightly altered colour as long as order and distances still
// held. For the rows in fixedColours each digit counts.
TEST(PaletteCatalogue, FixedRowsCarryTheirExactColours) {
    for (const auto& [index, colours] : fixedColours) {
        SCOPED_TRACE(index);
        EXPECT_EQ(hexList(Palette::builtIn()[static_cast<size_t>(index)].hex), hexList(colours));
    }
}

// The top eight bits must be clear in the stored data itself. The brightness and channel helpers
// mask those bits out, so stray ones would pass unnoticed elsewhere.
TEST(PaletteCatalogue, ColoursAreTwentyFourBitValues) {
    for (const Palette& row : Palette::builtIn())
        for (Rgb colour : row.hex)
            EXPECT_EQ(colour & 0xFF000000u, 0u) << row.name.toStdString();
}

// Neighbouring colours must differ strictly in brightness, so a repeated colour fails, as does one
// out of order. In row 0 the first step goes from about 6.57 to 35.36.
TEST(PaletteCatalogue, EveryRowRunsDarkToLightExceptTheSixLightToDarkRows) {
    const std::vector<Palette>& rows = Palette::builtIn();
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        const std::vector<Rgb>& hex = rows[static_cast<size_t>(index)].hex;
        const bool descending = lightToDarkRows.contains(index);
        // Starts at 1 because each colour is compared with the one before it.
        for (size_t i = 1; i < hex.size(); ++i) {
            const double step = luma(hex[i]) - luma(hex[i - 1]);
            // For a light-to-dark row the sign is turned round, so one test serves both
            // directions. In row 214 the first step is about -117, which counts as +117.
            EXPECT_GT(descending ? -step : step, 0.0)
                << "row " << index << " " << rows[static_cast<size_t>(index)].name.toStdString()
                << " between colours " << i - 1 << " and " << i;
        }
    }
}

// The authored rows (all but the fixed ones) must each be told apart from
// every other row, and every step within them must show.
TEST(PaletteCatalogue, AuthoredRowsAreDistinctAndTheirStepsVisible) {
    // Relies on PaletteMeasures for the distances and first makes sure that it treats the same
    // rows as fixed as this test does.
    const std::vector<Palette>& rows = Palette::builtIn();
    // Goes through the map, so that a key lying outside the catalogue would be noticed too.
    for (const auto& [index, colours] : fixedColours)
        EXPECT_TRUE(PaletteMeasures::isFixedRow(index)) << index;
    // Goes through all rows to check the opposite direction: a row that is fixed for
    // PaletteMeasures but absent from fixedColours fails here.
    for (int index = 0; index < static_cast<int>(rows.size()); ++index)
        EXPECT_EQ(PaletteMeasures::isFixedRow(index), fixedColours.count(index) == 1) << index;

    // Differences are in CIEDE2000 units, where larger means easier to tell apart. Two
    // neighbouring colours have to be at least 10 apart.
    for (const PaletteMeasures::RowStep& step : PaletteMeasures::closestSteps())
        EXPECT_GE(step.difference, 10.0) << "row " << step.row << " "
                                         << rows[static_cast<size_t>(step.row)].name.toStdString()
                                         << " has neighbouring colours this close (CIEDE2000)";
    // The limit between rows is lower, 8, and applies to a mean over five stops, so two rows may
    // share similar colours in places if they differ enough elsewhere.
    for (const PaletteMeasures::RowPair& pair : PaletteMeasures::closestRowPairs())
        EXPECT_GE(pair.difference, 8.0) << "rows " << pair.first << " "
                                        << rows[static_cast<size_t>(pair.first)].name.toStdString() << " and "
                                        << pair.second << " " << rows[static_cast<size_t>(pair.second)].name.toStdString()
                                        << " are this close (mean CIEDE2000 over five stops)";
}

// Any 64-bit number has to select a row. The C++ remainder keeps the sign of the dividend, so -1 %
// 222 is -1 and needs 222 added to become row 221; -223 leaves the same remainder and ends at the
// same row. The largest value, 2^63 - 1, leaves 79. The smallest cannot be negated in 64 bits, so
// wrapping by way of an absolute value would overflow.
TEST(PaletteCatalogue, RowLookupWrapsEuclideanly) {
    const struct {
        int64_t index;
        int row;
    } cases[] = {
        {0, 0},
        {221, 221},
        {222, 0},
        {223, 1},
        {230, 8},
        {-1, 221},
        {-222, 0},
        {-223, 221},
        {std::numeric_limits<int64_t>::max(), static_cast<int>(std::numeric_limits<int64_t>::max() % 222)},
        // -2^63 leaves -80 modulo 222, which wraps to 142.
        {std::numeric_limits<int64_t>::min(), 142},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Compares addresses, so row() has to return a reference into the catalogue and not a copy
        // with equal contents.
        EXPECT_EQ(&Palette::row(c.index), &Palette::builtIn()[static_cast<size_t>(c.row)]);
    }
}

// Checks the one letter that could be damaged if the catalogue source were read in the wrong
// encoding. Taken as Latin-1, its two UTF-8 bytes would become two characters and the name would
// have seven.
TEST(PaletteCatalogue, TromsoIsSixCharactersAndSevenUtf8Bytes) {
    const QString name = Palette::builtIn()[112].name;
    EXPECT_EQ(name.size(), 6);
    // The expected name is given as bytes, C3 B8 for U+00F8, so this line does not depend on how
    // the test file itself is encoded.
    EXPECT_EQ(name, QString::fromUtf8("Troms\xC3\xB8"));
    EXPECT_EQ(name.toUtf8().size(), 7);
    EXPECT_EQ(name.at(5), QChar(0x00F8));
}

// Sections follow the order of the rows, not the order of the patterns: Metal comes first because
// its rows begin at 12. Each range starts right after the previous one ends, so the sections cover
// rows 12 to 221 without gaps.
TEST(PaletteGroups, ThirteenSectionsOfConsecutiveRowsNamedAfterPatterns) {
    // The pattern names are spelled out here, so renaming a pattern that also names a section
    // means changing this list and the group of its rows.
    const QStringList patternNames = {
        u"Flow"_s,    u"Mesh"_s,   u"Plasma"_s,  u"Ripple"_s,  u"Aurora"_s,   u"Cells"_s,
        u"Topo"_s,    u"Image"_s,  u"Whorl"_s,   u"Sonar"_s,   u"Mosh"_s,     u"Weave"_s,
        u"Silk"_s,    u"Metal"_s,  u"Beams"_s,   u"Halo"_s,    u"Ribbon"_s,   u"Curtain"_s,
        u"Nova"_s,    u"Spotlight"_s, u"Exposure"_s, u"Planet"_s, u"Tiles"_s, u"Orbit"_s,
        u"Dawn"_s,    u"Threads"_s, u"Fold"_s,   u"Swell"_s,   u"Smoke"_s,    u"Blobs"_s,
        u"Gem"_s,     u"Fluted"_s, u"Water"_s,   u"Spiral"_s,  u"Dots"_s,     u"Neuro"_s,
    };
    const struct {
        const char16_t* name;
        // Both ends are inclusive: Metal, 12 to 22, has 11 rows.
        int first;
        int last;
    } expected[] = {
        {u"Metal", 12, 22},    {u"Silk", 23, 38},     {u"Fold", 39, 50},     {u"Threads", 51, 65},
        {u"Beams", 66, 85},    {u"Exposure", 86, 105}, {u"Curtain", 106, 112}, {u"Dawn", 113, 123},
        {u"Planet", 124, 142}, {u"Halo", 143, 174},   {u"Orbit", 175, 184},  {u"Tiles", 185, 207},
        {u"Ribbon", 208, 221},
    };
    const std::vector<Palette::Group>& groups = Palette::groups();
    // Stops the test if the number of sections is wrong, since the loop uses the same index for
    // the expected table.
    ASSERT_EQ(groups.size(), std::size(expected));
    size_t total = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Palette::Group& group = groups[i];
        SCOPED_TRACE(group.name.toStdString());
        EXPECT_EQ(group.name, QString::fromUtf16(expected[i].name));
        EXPECT_TRUE(patternNames.contains(group.name));
        std::vector<int> rows;
        // Expands the range to single row numbers, so the comparison below also checks that they
        // are in ascending order and that none is left out.
        for (int row = expected[i].first; row <= expected[i].last; ++row)
            rows.push_back(row);
        EXPECT_EQ(group.rows, rows);
        // Looks from the other side: the group stored in each listed row must name the section
        // that lists it.
        for (int row : group.rows)
            EXPECT_EQ(Palette::builtIn()[static_cast<size_t>(row)].group, group.name);
        total += group.rows.size();
    }
    // 222 rows less the 12 without a group.
    EXPECT_EQ(total, 210u);
    EXPECT_EQ(groups.front().rows.front(), 12);
    EXPECT_EQ(groups.back().rows.back(), 221);
}

}  // namespace
