/*
 * Pins down the JSON form of looks, presets and palette lists in both directions. Reading a look
 * fills missing or null members with defaults and gives nothing for a value it cannot accept; a
 * preset is stricter and needs all four of its members. Writing gives compact text in a fixed
 * member order, or nothing if a float is not finite. Most tests compare whole objects, so a change
 * to an unrelated field fails too, and the float tests compare bits. LookCoding handles lists,
 * which succeed or fail as a whole.
 */
#include "model/Look.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <functional>
#include <limits>

namespace {

// The QByteArray ends at the first NUL, so a text that contains one cannot be tested through this
// helper.
std::optional<Look> read(const char* json) {
    return Look::fromJson(QByteArray(json));
}

// Starts from a default Look, so a table row names only the fields its JSON is expected to change.
Look changed(const std::function<void(Look&)>& change) {
    Look look;
    change(look);
    return look;
}

// Null stands for the default at the top level of a look, but not inside the custom array, where
// [1,null] is unreadable. Types are not converted: the string "1" is no number, and 1 is no
// boolean.
TEST(LookJsonTest, ReadingTable) {
    // Range errors are treated differently by field. A negative palette is raised to 0 and a low
    // speed to 0.01, while a pattern outside 0 to 35 or a dither outside 0 to 9 makes the text
    // unreadable. 4294967296 is 2^32: cut to 32 bits it would turn into 0 and pass as a valid
    // pattern. A palette that does not fit into int64_t is refused, not clamped.
    struct Case {
        const char* json;
        std::optional<Look> expected;  // none: unreadable
    };
    // The largest float is about 3.40282347e38, and the halfway point to the next step is about
    // 3.40282357e38. So 3.40282356e38 still rounds down to FLT_MAX, while 3.4028236e38 is refused.
    // At the other end 1e-50 quietly becomes 0. An empty imagePath or custom array is a present
    // value, unlike null, which leaves the optional unset.
    const Case cases[] = {
        {"{}", Look()},
        {" { } ", Look()},
        {R"({"unknown":[1,{"x":2}],"pattern":1})", changed([](Look& l) { l.pattern = Pattern::mesh; })},
        {R"({"pattern":7})", changed([](Look& l) { l.pattern = Pattern::image; })},
        {R"({"pattern":35})", changed([](Look& l) { l.pattern = Pattern::neuro; })},
        {R"({"pattern":36})", std::nullopt},
        {R"({"pattern":-1})", std::nullopt},
        {R"({"pattern":4294967296})", std::nullopt},
        {R"({"dither":9})", changed([](Look& l) { l.dither = Dither::benday; })},
        {R"({"dither":0})", changed([](Look& l) { l.dither = Dither::smooth; })},
        {R"({"dither":10})", std::nullopt},
        {R"({"palette":-5})", Look()},
        {R"({"palette":230})", changed([](Look& l) { l.palette = 230; })},
        {R"({"palette":9223372036854775807})",
         changed([](Look& l) { l.palette = std::numeric_limits<int64_t>::max(); })},
        // Beyond double precision, still exact.
        {R"({"palette":9007199254740993})", changed([](Look& l) { l.palette = 9007199254740993; })},
        {R"({"palette":9223372036854775808})", std::nullopt},
        {R"({"palette":-9223372036854775809})", std::nullopt},
        {R"({"palette":1e300})", std::nullopt},
        // A number without fraction is a whole number, however written.
        {R"({"palette":2.0})", changed([](Look& l) { l.palette = 2; })},
        {R"({"palette":3e1})", changed([](Look& l) { l.palette = 30; })},
        {R"({"palette":1.5})", std::nullopt},
        {R"({"pattern":1.5})", std::nullopt},
        {R"({"speed":0})", changed([](Look& l) { l.speed = 0.01f; })},
        {R"({"speed":-1})", changed([](Look& l) { l.speed = 0.01f; })},
        {R"({"speed":0.005})", changed([](Look& l) { l.speed = 0.01f; })},
        {R"({"speed":0.02})", changed([](Look& l) { l.speed = 0.02f; })},
        {R"({"speed":null})", Look()},
        {R"({"pixel":-3,"levels":99,"scale":0,"warp":-0.5,"contrast":1e30,"offset":7,"grain":-2,"vignette":40,"seed":123456})",
         changed([](Look& l) {
             // These fields are read without clamping, so even values that make little sense for
             // drawing must arrive unchanged.
             l.pixel = -3;
             l.levels = 99;
             l.scale = 0;
             l.warp = -0.5f;
             l.contrast = 1e30f;
             l.offset = 7;
             l.grain = -2;
             l.vignette = 40;
             l.seed = 123456;
         })},
        {R"({"pixel":3.4028235e38})", changed([](Look& l) { l.pixel = FLT_MAX; })},
        {R"({"pixel":-3.4028235e38})", changed([](Look& l) { l.pixel = -FLT_MAX; })},
        {R"({"pixel":3.40282356e38})", changed([](Look& l) { l.pixel = FLT_MAX; })},
        {R"({"pixel":3.4028236e38})", std::nullopt},  // rounds past the largest float
        {R"({"pixel":3.5e38})", std::nullopt},
        {R"({"pixel":-1e39})", std::nullopt},
        {R"({"pixel":1e-50})", changed([](Look& l) { l.pixel = 0; })},
        {R"({"invert":true})", changed([](Look& l) { l.invert = true; })},
        {R"({"invert":1})", std::nullopt},
        {R"({"invert":"true"})", std::nullopt},
        {R"({"imagePath":"/p/a.png"})", changed([](Look& l) { l.imagePath = QStringLiteral("/p/a.png"); })},
        {R"({"imagePath":""})", changed([](Look& l) { l.imagePath = QString(); })},
        {R"({"imagePath":null})", Look()},
        {R"({"imagePath":5})", std::nullopt},
        {R"({"custom":[]})", changed([](Look& l) { l.custom = std::vector<Rgb>{}; })},
        {R"({"custom":[0,16777215,4294967295]})",
         changed([](Look& l) { l.custom = std::vector<Rgb>{0, 0xFFFFFF, 0xFFFFFFFF}; })},
        {R"({"custom":null})", Look()},
        {R"({"custom":[4294967296]})", std::nullopt},
        {R"({"custom":[-1]})", std::nullopt},
        {R"({"custom":[1.5]})", std::nullopt},
        {R"({"custom":[1,"2"]})", std::nullopt},
        {R"({"custom":[1,null]})", std::nullopt},
        {R"({"custom":"1"})", std::nullopt},
        {R"({"custom":{"0":1}})", std::nullopt},
        {R"({"pattern":"1"})", std::nullopt},
        {R"({"scale":"1"})", std::nullopt},
        {R"({"seed":true})", std::nullopt},
        {R"({"seed":[1]})", std::nullopt},
        {R"({"pattern":null,"palette":null,"dither":null,"pixel":null,"levels":null,"scale":null,"warp":null,"contrast":null,"offset":null,"grain":null,"vignette":null,"invert":null,"seed":null})",
         Look()},
        // A repeated key: the last one counts.
        {R"({"seed":1,"seed":2})", changed([](Look& l) { l.seed = 2; })},
        {"[]", std::nullopt},
        {"[{}]", std::nullopt},
        {"5", std::nullopt},
        {"null", std::nullopt},
        {"", std::nullopt},
        {"{", std::nullopt},
        {R"({"seed":1,})", std::nullopt},
        {R"({} {})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto look = read(c.json);
        // This must stop the test on a mismatch: only when both sides agree does a look that was
        // read guarantee that c.expected can be dereferenced below.
        ASSERT_EQ(look.has_value(), c.expected.has_value()) << c.json;
        if (look) {
            EXPECT_EQ(*look, *c.expected) << c.json;
        }
    }
}

TEST(LookJsonTest, DefaultLookIsWrittenCompactInFieldOrder) {
    // Floats are written with few digits, 0.35 and not 0.3499999940395355, and whole values have
    // no ".0". The unset imagePath and custom do not appear at all.
    EXPECT_EQ(*Look().toJson(),
              QByteArray(R"({"pattern":0,"palette":0,"dither":3,"pixel":8,"levels":5,"scale":1,"warp":1,)"
                         R"("speed":0.35,"contrast":1.15,"offset":0,"grain":0.04,"vignette":0.25,"invert":false,)"
                         R"("seed":12})"));
    Look full;
    full.pattern = Pattern::neuro;
    full.imagePath = QStringLiteral("/x.png");
    // Colours are written as decimal numbers: 0x0B0503 is 11 * 65536 + 5 * 256 + 3 = 722179.
    full.custom = std::vector<Rgb>{0x0B0503, 0xFFFFFF};
    const QByteArray json = *full.toJson();
    EXPECT_TRUE(json.startsWith(R"({"pattern":35,)"));
    EXPECT_TRUE(json.endsWith(R"("invert":false,"seed":12,"imagePath":"/x.png","custom":[722179,16777215]})"))
        << json.toStdString();
}

// Counts with Qt's own parser instead of Look::fromJson, so the writer is checked independently of
// the reader. Text that Qt cannot parse would give an empty object and a count of 0.
int memberCount(const Look& look) {
    return int(QJsonDocument::fromJson(*look.toJson()).object().size());
}

TEST(LookJsonTest, MemberCounts) {
    Look look;
    EXPECT_EQ(memberCount(look), 14);
    look.imagePath = QStringLiteral("/a.png");
    EXPECT_EQ(memberCount(look), 15);
    // An empty list counts as a member too; only an unset optional is left out.
    look.custom = std::vector<Rgb>{};
    EXPECT_EQ(memberCount(look), 16);
    look.imagePath.reset();
    EXPECT_EQ(memberCount(look), 15);
}

TEST(LookJsonTest, EmptyCustomSurvivesAndStaysDistinct) {
    Look look;
    look.custom = std::vector<Rgb>{};
    const QByteArray json = *look.toJson();
    EXPECT_TRUE(json.contains(R"("custom":[])"));
    const auto back = Look::fromJson(json);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->custom.has_value());
    EXPECT_TRUE(back->custom->empty());
    EXPECT_EQ(*back, look);
    // If the writer dropped the empty list, the look would come back equal to a default one, and
    // this line would catch it.
    EXPECT_NE(*back, Look());
    // The title depends on whether a custom list is present, not on whether it holds colours.
    EXPECT_TRUE(back->title().endsWith(QStringLiteral(" Custom")));
}

// Makes -0.0f and 0.0f distinguishable, which == does not.
uint32_t bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

TEST(LookJsonTest, FloatsRoundTripBitForBit) {
    // Values that a writer with too few digits would lose. 1.6f - 0.7f is the float just above
    // 0.9f, so writing it as 0.9 would read back as its neighbour. 16777217 is 2^24 + 1 and is
    // already rounded to 16777216 when it becomes a float. The subnormals, the extremes and the
    // negative zero cover the edges of the format.
    const float awkward[] = {
        0.1f,
        1.6f - 0.7f,
        0.35f,
        1.15f,
        1.0f / 3.0f,
        16777217.0f,
        123456789.0f,
        1e20f,
        FLT_MIN,
        std::nextafter(FLT_MIN, 0.0f),             // largest subnormal
        std::numeric_limits<float>::denorm_min(),  // smallest subnormal
        -std::numeric_limits<float>::denorm_min(),
        FLT_MAX,
        -FLT_MAX,
        std::nextafter(1.0f, 2.0f),
        std::nextafter(1.0f, 0.0f),
        -0.0f,
        0.0f,
        -12.5f,
        8.589973e9f,
        // Its shortest text lies so near a halfway point between floats that
        // reading it through a double first rounds it the wrong way.
        std::bit_cast<float>(0x15AE43FDu),
        -std::bit_cast<float>(0x15AE43FDu),
    };
    // The nine float fields that keep any finite value. Speed is missing because reading raises it
    // to at least 0.01, which would change the small and negative values.
    float Look::*fields[] = {&Look::pixel,    &Look::levels, &Look::scale, &Look::warp,
                             &Look::contrast, &Look::offset, &Look::grain, &Look::vignette,
                             &Look::seed};
    for (float value : awkward) {
        for (float Look::*field : fields) {
            Look look;
            look.*field = value;
            const auto json = look.toJson();
            ASSERT_TRUE(json) << value;
            const auto back = Look::fromJson(*json);
            ASSERT_TRUE(back) << json->toStdString();
            EXPECT_EQ(bits((*back).*field), bits(value)) << json->toStdString();
        }
        // Speed keeps every value at or above its floor.
        if (value >= 0.01f) {
            Look look;
            look.speed = value;
            EXPECT_EQ(bits(Look::fromJson(*look.toJson())->speed), bits(value)) << value;
        }
    }
}

TEST(LookJsonTest, NonFiniteFloatsCannotBeWritten) {
    // JSON has no way to write infinity or NaN, so the whole look must be refused.
    const float bad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    for (float value : bad) {
        Look look;
        look.vignette = value;
        EXPECT_FALSE(look.toJson()) << value;
        // Vignette is made valid again, so that the next failure can only come from seed. The look
        // then stays invalid for the list and preset checks below.
        look.vignette = 0;
        look.seed = value;
        EXPECT_FALSE(look.toJson()) << value;
        EXPECT_FALSE(LookCoding::encodeLooks({Look(), look}));
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas would split the macro's argument.
        EXPECT_FALSE((Preset{QUuid::createUuid(), QStringLiteral("x"), look, true}.toJson()));
    }
}

TEST(LookJsonTest, TextRoundTripsExactly) {
    // Unpaired surrogates have no valid UTF-8 form, so a plain conversion would replace them; they
    // have to survive the trip as well. Quotes, backslashes and control characters need escapes,
    // and the leading NUL would end a C string at once.
    const QString paths[] = {
        QStringLiteral("/home/u/Photos/a \"quoted\" \\ back/slash.png"),
        QStringLiteral("tab\there\nnewline\r\u0001\u001f\u007f"),
        QStringLiteral("Troms\u00f8 caf\u00e9 \u65e5\u672c"),
        QStringLiteral("emoji \U0001F600 pair"),
        QString(QChar(0xD800)) + QStringLiteral("lone") + QChar(0xDC00),
        QString(QChar(0)) + QStringLiteral("nul"),
        QString(),
    };
    for (const QString& path : paths) {
        Look look;
        look.imagePath = path;
        const auto back = Look::fromJson(*look.toJson());
        ASSERT_TRUE(back) << look.toJson()->toStdString();
        // The last path is empty and must come back as a present string, not as an unset one.
        ASSERT_TRUE(back->imagePath);
        EXPECT_EQ(*back->imagePath, path) << look.toJson()->toStdString();
    }
}

TEST(LookJsonTest, ArraysOfLooksFailAsAWhole) {
    Look a;
    a.pattern = Pattern::gem;
    a.custom = std::vector<Rgb>{1, 2, 3};
    Look b;
    b.imagePath = QStringLiteral("/p.jpg");
    b.offset = -0.0f;
    const auto json = LookCoding::encodeLooks({a, b, Look()});
    ASSERT_TRUE(json);
    const auto back = LookCoding::decodeLooks(*json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<Look>{a, b, Look()}));
    // An ordinary float comparison would not notice a lost sign on zero, so it is checked
    // separately.
    EXPECT_TRUE(std::signbit(back->at(1).offset));

    EXPECT_EQ(*LookCoding::encodeLooks({}), QByteArray("[]"));
    EXPECT_EQ(LookCoding::decodeLooks("[]"), std::vector<Look>{});
    EXPECT_EQ(LookCoding::decodeLooks("[{},{}]"), (std::vector<Look>{Look(), Look()}));
    // In a list null is not a default look but an error, and one bad element discards the readable
    // ones before it. An object or an unfinished array is refused too.
    const char* unreadable[] = {R"([{},{"pattern":99}])", R"([{},null])", R"([{},1])", "{}", "", "[{}"};
    for (const char* json : unreadable)
        EXPECT_FALSE(LookCoding::decodeLooks(json)) << json;
}

// Gives an equal preset on each call, with a fixed id, so tests can compare a result with a fresh
// copy. The name holds quotes and a letter outside ASCII.
Preset samplePreset() {
    Preset preset;
    preset.id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    preset.name = QStringLiteral("Night \"shift\" \u00f8");
    preset.look.pattern = Pattern::orbit;
    preset.look.custom = std::vector<Rgb>{7};
    preset.motion = false;
    return preset;
}

TEST(PresetJsonTest, WrittenInOrderWithUpperCaseId) {
    const QByteArray json = *samplePreset().toJson();
    // The prefix stops before the letter outside ASCII, so the test does not fix whether it is
    // written raw or as an escape.
    EXPECT_TRUE(json.startsWith(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"Night \"shift\" )"))
        << json.toStdString();
    EXPECT_TRUE(json.contains(R"(,"look":{"pattern":23,)"));
    EXPECT_TRUE(json.endsWith(R"("custom":[7]},"motion":false})")) << json.toStdString();
    // The id was given in lower case and written in upper case; they still match because QUuid
    // compares values, not text.
    EXPECT_EQ(Preset::fromJson(json), samplePreset());
}

TEST(PresetJsonTest, ReadingTable) {
    const QByteArray look = *Look().toJson();
    // Assembles a preset's text from raw JSON pieces. A null pointer or a null QByteArray leaves
    // the member out, whereas the text "null" writes a JSON null, so both cases can be tested.
    // Strings must bring their own quotes.
    auto preset = [&](const char* id, const char* name, const QByteArray& lookJson, const char* motion) {
        QByteArray json = "{";
        QByteArrayList members;
        if (id)
            members << QByteArray("\"id\":") + id;
        if (name)
            members << QByteArray("\"name\":") + name;
        if (!lookJson.isNull())
            members << "\"look\":" + lookJson;
        if (motion)
            members << QByteArray("\"motion\":") + motion;
        return json + members.join(',') + "}";
    };
    const char* upper = "\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"";
    const char* lower = "\"6f9619ff-8b86-d011-b42d-00c04fc964ff\"";
    // The id must have the hyphenated form of 8-4-4-4-12 hex digits, in either case.
    // QUuid::fromString also accepts braces, so relying on it alone would let the braced row
    // through.
    struct Case {
        QByteArray json;
        bool readable;
    };
    // Order and unknown members do not matter, and the name may be empty. An empty look object is
    // fine because its fields have defaults, but a look that is unreadable by itself spoils the
    // preset. The code below picks rows 0, 1 and 4 by index, so new rows belong at the end.
    const Case cases[] = {
        {preset(upper, "\"A\"", look, "true"), true},
        {preset(lower, "\"A\"", look, "false"), true},
        {preset(upper, "\"\"", "{}", "true"), true},
        {"{\"motion\":true,\"look\":{},\"name\":\"A\",\"id\":" + QByteArray(upper) + ",\"extra\":0}", true},
        {preset(upper, "\"A\"", look, nullptr), false},
        {preset(nullptr, "\"A\"", look, "true"), false},
        {preset(upper, nullptr, look, "true"), false},
        {preset(upper, "\"A\"", QByteArray(), "true"), false},
        {preset(upper, "\"A\"", look, "null"), false},
        {preset(upper, "null", look, "true"), false},
        {preset("null", "\"A\"", look, "true"), false},
        {preset(upper, "\"A\"", "null", "true"), false},
        {preset(upper, "\"A\"", look, "1"), false},
        {preset(upper, "5", look, "true"), false},
        {preset(upper, "\"A\"", "[]", "true"), false},
        {preset(upper, "\"A\"", R"({"dither":10})", "true"), false},
        {preset("\"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\"", "\"A\"", look, "true"), false},
        {preset("\"6F9619FF8B86D011B42D00C04FC964FF\"", "\"A\"", look, "true"), false},
        {preset("\"6F9619FF-8B86-D011-B42D-00C04FC964F\"", "\"A\"", look, "true"), false},
        {preset("\"6F9619FF-8B86-D011-B42D-00C04FC964FG\"", "\"A\"", look, "true"), false},
        {preset("\"6F9619FF-8B86-D011-B42D-00C04FC964FFF\"", "\"A\"", look, "true"), false},
        {preset("\"6F9619FF-8B86-D011-B42D+00C04FC964FF\"", "\"A\"", look, "true"), false},
        {preset("12", "\"A\"", look, "true"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Preset::fromJson(c.json).has_value(), c.readable) << c.json.toStdString();

    // Row 1 has the lower-case id, which must give the same QUuid as the upper-case text.
    const auto read = Preset::fromJson(cases[1].json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
    EXPECT_EQ(read->name, QStringLiteral("A"));
    EXPECT_FALSE(read->motion);

    // One bad preset makes the whole list unreadable.
    const QByteArray good = cases[0].json;
    // Row 4 lacks its motion member.
    const QByteArray bad = cases[4].json;
    EXPECT_TRUE(LookCoding::decodePresets("[" + good + "," + good + "]"));
    EXPECT_FALSE(LookCoding::decodePresets("[" + good + "," + bad + "]"));
}

TEST(PresetJsonTest, ListsRoundTrip) {
    Preset second = samplePreset();
    // The two presets differ in id, motion and image path, so swapped or duplicated entries would
    // fail the comparison.
    second.id = QUuid::createUuid();
    second.motion = true;
    second.look.imagePath = QStringLiteral("/photo.heic");
    const std::vector<Preset> presets = {samplePreset(), second};
    const auto json = LookCoding::encodePresets(presets);
    ASSERT_TRUE(json);
    EXPECT_EQ(LookCoding::decodePresets(*json), presets);
    EXPECT_EQ(*LookCoding::encodePresets({}), QByteArray("[]"));
    EXPECT_EQ(LookCoding::decodePresets("[]"), std::vector<Preset>{});
}

TEST(PaletteListJsonTest, ArraysOfArraysOfColours) {
    // Covers an empty palette, one with seven colours and the largest 32-bit value, none of which
    // may be cut or dropped.
    const std::vector<std::vector<Rgb>> palettes = {{0x000000, 0xFFFFFF}, {}, {1, 2, 3, 4, 5, 6, 7}, {0xFFFFFFFF}};
    // Unlike the encoders for looks and presets, this one returns the bytes directly: colours are
    // integers and always have a JSON form.
    const QByteArray json = LookCoding::encodePalettes(palettes);
    EXPECT_EQ(json, QByteArray("[[0,16777215],[],[1,2,3,4,5,6,7],[4294967295]]"));
    EXPECT_EQ(LookCoding::decodePalettes(json), palettes);
    EXPECT_EQ(LookCoding::encodePalettes({}), QByteArray("[]"));

    // Each element must be an array of whole numbers from 0 to 4294967295. A single wrong entry,
    // even after a good palette as in [[1],2], makes the whole list unreadable.
    const char* unreadable[] = {"[[1,-1]]", "[[1],2]", "[[1],null]", "[[4294967296]]", "[[0.5]]", "{}", "[[\"1\"]]", "[["};
    for (const char* json : unreadable)
        EXPECT_FALSE(LookCoding::decodePalettes(json)) << json;
}

}  // namespace
