/*
 * Checks the value types of the model: the pattern, dither and edge enums, the title of a look,
 * and equality and hashing of Look and Preset. Equality and hash are tested as a pair, because a
 * QSet finds a look only if equal looks hash alike; negative zero and differently composed accents
 * are the cases where that could break. fullLook() and fieldChanges() supply a base look and
 * single-field edits that the equality and hash tests share.
 */
#include "model/Look.h"
#include "model/Palette.h"

#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Ties each raw value to its name by position, so reordering the cases fails here even if the set
// of names is unchanged.
TEST(PatternTest, NamesByRawValue) {
    // The array takes its size from count. An extra name would not compile, and a missing one
    // would leave a null pointer at the end, which turns into an empty expected name.
    const char* expected[Patterns::count] = {
        "Flow",  "Mesh",    "Plasma",  "Ripple", "Aurora",   "Cells",  "Topo",  "Image",  "Whorl",
        "Sonar", "Mosh",    "Weave",   "Silk",   "Metal",    "Beams",  "Halo",  "Ribbon", "Curtain",
        "Nova",  "Spotlight", "Exposure", "Planet", "Tiles", "Orbit", "Dawn", "Threads", "Fold",
        "Swell", "Smoke",   "Blobs",   "Gem",    "Fluted",   "Water",  "Spiral", "Dots",  "Neuro",
    };
    ASSERT_EQ(Patterns::all().size(), size_t(Patterns::count));
    for (int raw = 0; raw < Patterns::count; ++raw) {
        // all() has to be in raw order, so that an index into it is also the raw value.
        EXPECT_EQ(int(Patterns::all()[raw]), raw);
        EXPECT_EQ(Patterns::name(Pattern(raw)), QString::fromLatin1(expected[raw])) << raw;
    }
}

TEST(DitherTest, NamesByRawValue) {
    const char* expected[Dithers::count] = {"Smooth", "Poster",  "Bayer 4", "Bayer 8", "Noise",
                                            "Halftone", "Lines", "Diamond", "ASCII",   "Benday"};
    ASSERT_EQ(Dithers::all().size(), size_t(Dithers::count));
    for (int raw = 0; raw < Dithers::count; ++raw) {
        EXPECT_EQ(int(Dithers::all()[raw]), raw);
        EXPECT_EQ(Dithers::name(Dither(raw)), QString::fromLatin1(expected[raw])) << raw;
    }
}

// Tries both sides of each enum's upper limit: 1 and 2 for edges, 9 and 10 for dithers, 35 and 36
// for patterns. Negative values and the 64-bit minimum must give an empty result too.
TEST(EnumTest, FromRawAcceptsOnlyTheCases) {
    struct Case {
        int64_t raw;
        bool pattern, dither, edge;
    };
    const Case cases[] = {
        {-1, false, false, false},
        {0, true, true, true},
        {1, true, true, true},
        {2, true, true, false},
        {9, true, true, false},
        {10, true, false, false},
        {35, true, false, false},
        {36, false, false, false},
        {std::numeric_limits<int64_t>::min(), false, false, false},
        {int64_t(1) << 32, false, false, false},  // would wrap to 0 if narrowed to int
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Patterns::fromRaw(c.raw).has_value(), c.pattern) << c.raw;
        EXPECT_EQ(Dithers::fromRaw(c.raw).has_value(), c.dither) << c.raw;
        EXPECT_EQ(Edges::fromRaw(c.raw).has_value(), c.edge) << c.raw;
    }
    // An empty optional is unequal to any value, so these lines check presence and the case at
    // once.
    EXPECT_EQ(Patterns::fromRaw(7), Pattern::image);
    EXPECT_EQ(Dithers::fromRaw(3), Dither::bayer8);
    EXPECT_EQ(Edges::fromRaw(0), Edge::left);
    EXPECT_EQ(Edges::fromRaw(1), Edge::right);
}

TEST(PatternTest, PickerOrderPutsImageLast) {
    const auto& order = Patterns::pickerOrder();
    ASSERT_EQ(order.size(), 36u);
    // The first seven follow raw order. Whorl, raw 8, then takes position 7 because image, raw 7,
    // has moved to the end.
    const Pattern first[] = {Pattern::flow,   Pattern::mesh,  Pattern::plasma, Pattern::ripple,
                             Pattern::aurora, Pattern::cells, Pattern::topo,   Pattern::whorl};
    for (size_t i = 0; i < std::size(first); ++i)
        EXPECT_EQ(order[i], first[i]) << i;
    EXPECT_EQ(order[34], Pattern::neuro);
    EXPECT_EQ(order[35], Pattern::image);
    QSet<int> seen;
    for (Pattern p : order)
        seen.insert(int(p));
    // 36 entries with 36 distinct values leave no room for a repeated or absent pattern.
    EXPECT_EQ(seen.size(), 36);
    // Compares addresses, so returning a freshly built list with equal contents would fail.
    EXPECT_EQ(&Patterns::pickerOrder(), &order) << "computed once and kept";
}

// The palette number is stored as given, without wrapping, so the title tests can pass numbers
// beyond the last row.
Look withPalette(Pattern pattern, int64_t palette) {
    Look look;
    look.pattern = pattern;
    look.palette = palette;
    return look;
}

// Palette numbers wrap by 222 in the title: 230 names row 8, Paper, and 222 * 1000 + 11 names row
// 11, Rust. A custom list replaces the palette name as soon as it is present, even when it is
// empty. The uniform block differs here, since an empty list makes it use the colours of the row.
TEST(LookTitleTest, PatternThenPaletteOrCustom) {
    Look emptyCustom;
    emptyCustom.custom = std::vector<Rgb>{};
    Look oneCustom = withPalette(Pattern::neuro, 3);
    oneCustom.custom = std::vector<Rgb>{0x112233};
    struct Case {
        Look look;
        QString title;
    };
    const Case cases[] = {
        {Look(), "Flow Ember"},
        {withPalette(Pattern::flow, 222), "Flow Ember"},
        {withPalette(Pattern::flow, 223), "Flow Tide"},
        {withPalette(Pattern::halo, 230), "Halo Paper"},
        {withPalette(Pattern::spotlight, 231), "Spotlight Pocket"},
        {withPalette(Pattern::image, 221), "Image Tideline"},
        {withPalette(Pattern::flow, 222 * 1000 + 11), "Flow Rust"},
        {emptyCustom, "Flow Custom"},
        {oneCustom, "Neuro Custom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.look.title(), c.title) << c.title.toStdString();
}

TEST(LookTitleTest, NonAsciiPaletteNameKeepsItsCharacters) {
    const QString title = withPalette(Pattern::curtain, 112).title();
    EXPECT_EQ(title, QStringLiteral("Curtain Troms\u00f8"));
    // Seven letters of Curtain, a space and six of the palette name make 14 UTF-16 units. In UTF-8
    // the last letter takes two bytes, hence 15.
    EXPECT_EQ(title.size(), 7 + 1 + 6);
    EXPECT_EQ(title.toUtf8().size(), 7 + 1 + 7);
}

// A look with every optional field present, so that each change below is a
// real difference.
Look fullLook() {
    Look look;
    look.imagePath = QStringLiteral("/a.png");
    look.custom = std::vector<Rgb>{1, 2};
    return look;
}

// One change per field of fullLook(), each of which must make the look unequal.
const std::vector<std::pair<const char*, std::function<void(Look&)>>>& fieldChanges() {
    // The entries must differ from the base and also from one another, because the hash test
    // counts them as separate set members. An edit that sets a field to its default would not be a
    // change: seed 13 works because the default is 12. The pixel edit is one float step above 8,
    // so a comparison with a tolerance would miss it. Each name labels the failure message.
    static const std::vector<std::pair<const char*, std::function<void(Look&)>>> changes = {
        {"pattern", [](Look& l) { l.pattern = Pattern::mesh; }},
        {"palette", [](Look& l) { l.palette = 222; }},  // same row, different value
        {"dither", [](Look& l) { l.dither = Dither::smooth; }},
        {"pixel", [](Look& l) { l.pixel = 8.000001f; }},
        {"levels", [](Look& l) { l.levels = 4; }},
        {"scale", [](Look& l) { l.scale = 1.5f; }},
        {"warp", [](Look& l) { l.warp = 0; }},
        {"speed", [](Look& l) { l.speed = 0.36f; }},
        {"contrast", [](Look& l) { l.contrast = 1.1f; }},
        {"offset", [](Look& l) { l.offset = 0.5f; }},
        {"grain", [](Look& l) { l.grain = 0.05f; }},
        {"vignette", [](Look& l) { l.vignette = 0.3f; }},
        {"invert", [](Look& l) { l.invert = true; }},
        {"seed", [](Look& l) { l.seed = 13; }},
        {"imagePath absent", [](Look& l) { l.imagePath.reset(); }},
        {"imagePath empty", [](Look& l) { l.imagePath = QString(); }},
        {"imagePath text", [](Look& l) { l.imagePath = QStringLiteral("/b.png"); }},
        {"custom absent", [](Look& l) { l.custom.reset(); }},
        {"custom empty", [](Look& l) { l.custom = std::vector<Rgb>{}; }},
        {"custom colour", [](Look& l) { l.custom = std::vector<Rgb>{1, 3}; }},
        {"custom order", [](Look& l) { l.custom = std::vector<Rgb>{2, 1}; }},
        {"custom count", [](Look& l) { l.custom = std::vector<Rgb>{1, 2, 2}; }},
    };
    return changes;
}

TEST(LookEqualityTest, EveryFieldCounts) {
    const Look base = fullLook();
    EXPECT_EQ(base, fullLook());
    for (const auto& [name, change] : fieldChanges()) {
        // Starts from a fresh copy each time, so that edits do not pile up and a failure points to
        // one field.
        Look changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << name;
        EXPECT_TRUE(changed != base) << name;
        // A changed look must still equal its own copy, which rules out an operator that just
        // returns false.
        EXPECT_TRUE(changed == Look(changed)) << name;
    }
}

TEST(LookEqualityTest, NegativeZeroEqualsZeroAndHashesAlike) {
    // Pointers to members let one loop put both zeros into each listed float field in turn.
    float Look::*fields[] = {&Look::pixel,    &Look::levels, &Look::scale, &Look::warp,
                             &Look::speed,    &Look::contrast, &Look::offset, &Look::grain,
                             &Look::vignette, &Look::seed};
    for (float Look::*field : fields) {
        Look zero, negativeZero;
        zero.*field = 0.0f;
        negativeZero.*field = -0.0f;
        EXPECT_EQ(zero, negativeZero);
        // The two zeros compare equal but have different bits, so a hash over the raw bytes would
        // break the rule that equal looks hash alike. The seeded form is checked as well.
        EXPECT_EQ(qHash(zero), qHash(negativeZero));
        EXPECT_EQ(qHash(zero, 77), qHash(negativeZero, 77));
    }
    QSet<Look> set;
    Look a, b;
    a.offset = 0.0f;
    b.offset = -0.0f;
    set.insert(a);
    set.insert(b);
    // The second insert has to find the first look, which takes both an equal hash and operator==.
    EXPECT_EQ(set.size(), 1);
}

// A copy has the same bits and still must be unequal, so a bytewise comparison of looks would fail
// here. It also means that a set cannot find a look holding a NaN again.
TEST(LookEqualityTest, NanEqualsNothing) {
    Look look;
    look.warp = std::numeric_limits<float>::quiet_NaN();
    const Look copy = look;
    EXPECT_FALSE(look == copy);
    EXPECT_TRUE(look != copy);
}

TEST(LookEqualityTest, CanonicallyEquivalentPathsAreEqual) {
    Look composed, decomposed;
    // The first path has the single character U+00E9, the second an e followed by the combining
    // accent U+0301. QString's own == compares code units and would call them different, so
    // equality and hash both have to treat the two forms as one.
    composed.imagePath = QStringLiteral("/photos/caf\u00e9.png");
    decomposed.imagePath = QStringLiteral("/photos/cafe\u0301.png");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));

    Look other;
    other.imagePath = QStringLiteral("/photos/cafe.png");
    EXPECT_NE(composed, other);
}

TEST(LookEqualityTest, AbsentAndEmptyListsDiffer) {
    Look absent, empty;
    empty.custom = std::vector<Rgb>{};
    EXPECT_NE(absent, empty);
    Look noPath, emptyPath;
    // The path is present but holds a null string, which is not the same state as having no path.
    emptyPath.imagePath = QString();
    EXPECT_NE(noPath, emptyPath);
}

TEST(LookHashTest, UsableAsKeyAndSeeded) {
    QSet<Look> set;
    set.insert(fullLook());
    for (const auto& [name, change] : fieldChanges()) {
        Look look = fullLook();
        change(look);
        set.insert(look);
        // Asks more than a hash must promise, since unequal values may collide. For these fixed
        // inputs it shows that each edited field reaches the hash.
        EXPECT_NE(qHash(look), qHash(fullLook())) << name;
    }
    // The base plus one entry per edit; a smaller set would mean that two edits gave equal looks.
    EXPECT_EQ(set.size(), qsizetype(fieldChanges().size()) + 1);
    for (const auto& [name, change] : fieldChanges()) {
        Look look = fullLook();
        change(look);
        // Looks are rebuilt instead of reused, so the lookup depends on their values and not on
        // the inserted objects.
        EXPECT_TRUE(set.contains(look)) << name;
    }
    EXPECT_NE(qHash(Look(), 1), qHash(Look(), 2));
    // std::hash has to agree with the one-argument qHash, so both kinds of container see the same
    // value.
    EXPECT_EQ(std::hash<Look>()(Look()), qHash(Look()));
}

Preset makePreset() {
    Preset preset;
    // The id is fixed, because a newly generated one would make two calls return unequal presets.
    preset.id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    preset.name = QStringLiteral("Evening");
    preset.look.pattern = Pattern::dawn;
    preset.motion = false;
    return preset;
}

TEST(PresetTest, EqualityUsesAllFourFields) {
    const Preset base = makePreset();
    EXPECT_EQ(base, makePreset());
    EXPECT_EQ(qHash(base), qHash(makePreset()));

    // The edits are as small as possible: the last digit of the id, and a trailing space in the
    // name that must not be trimmed away. Motion becomes true because makePreset() sets it to
    // false.
    const std::vector<std::pair<const char*, std::function<void(Preset&)>>> changes = {
        {"id", [](Preset& p) { p.id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FE")); }},
        {"name", [](Preset& p) { p.name = QStringLiteral("Evening "); }},
        {"look", [](Preset& p) { p.look.seed = 1; }},
        {"motion", [](Preset& p) { p.motion = true; }},
    };
    for (const auto& [name, change] : changes) {
        Preset changed = base;
        change(changed);
        EXPECT_NE(changed, base) << name;
    }

    Preset negativeZero = base;
    // The rules for zeros inside a look have to hold through the preset that contains it.
    negativeZero.look.offset = -0.0f;
    EXPECT_EQ(negativeZero, base);
    EXPECT_EQ(qHash(negativeZero), qHash(base));

    Preset composed = base, decomposed = base;
    composed.name = QStringLiteral("Caf\u00e9");
    decomposed.name = QStringLiteral("Cafe\u0301");
    // Preset names follow the same rule as image paths: composed and decomposed accents are equal
    // and hash alike.
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
}

}  // namespace
