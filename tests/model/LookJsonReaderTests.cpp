/*
 * Pins down which texts parseJson accepts and what the resulting JsonValue holds. The syntax table
 * asks only whether there is a value; the later tests look into numbers, decoded strings, object
 * members and the nesting limit. A refused text gives an empty result, so the tests check for a
 * value before they read its fields.
 */
#include "model/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = JsonValue::Kind;

TEST(JsonReaderTest, SyntaxTable) {
    struct Case {
        QByteArray text;
        bool valid;
    };
    // A text can be well formed and still be refused: 1e400 has valid syntax but exceeds the range
    // of a double. Rows with a NUL byte pass an explicit length, because a QByteArray made from a
    // plain literal would end at that byte.
    const Case cases[] = {
        {"{}", true},
        {"[]", true},
        {" \t\r\n[ 1 , 2 ]\n", true},
        {"\"text\"", true},
        {"0", true},
        {"-0", true},
        {"-0.5e-3", true},
        {"1E+2", true},
        {"true", true},
        {"null", true},
        {"", false},
        {"   ", false},
        {"[1,]", false},
        {"[,1]", false},
        {"{\"a\":1,}", false},
        {"{\"a\" 1}", false},
        {"{a:1}", false},
        {"{'a':1}", false},
        {"{1:1}", false},
        {"01", false},
        {"-01", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"1e", false},
        {"1e+", false},
        {"0x10", false},
        {"NaN", false},
        {"Infinity", false},
        {"1e400", false},
        {"tru", false},
        {"nul", false},
        {"truex", false},
        {"[1] [2]", false},
        {"\"open", false},
        {"\"bad \\x escape\"", false},
        {"\"\\u12\"", false},
        {"\"\\u12G4\"", false},
        {QByteArray("\"raw\ttab\""), false},
        {QByteArray("\"raw\nnewline\""), false},
        {QByteArray("\"nul\0byte\"", 10), false},
        {"\"\xC3\xA9\"", true},           // é
        {"\"\xF0\x9F\x98\x80\"", true},   // U+1F600
        {"\"\xC3\"", false},               // truncated sequence
        {"\"\xFF\"", false},               // never valid in UTF-8
        {"\"\xC0\xAF\"", false},           // overlong '/'
        {"\"\xED\xA0\x80\"", false},       // encoded surrogate
        {QByteArray("[1]\0", 4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseJson(c.text).has_value(), c.valid) << c.text.toStdString();
}

TEST(JsonReaderTest, NumbersKeepWhatMatters) {
    struct Case {
        const char* text;
        Kind kind;
        int64_t integer;
        double number;
        bool negative;
    };
    // A number is an integer only if it has no fraction or exponent and fits into int64_t;
    // 9223372036854775808 is one too large and becomes a plain number. The double is filled in
    // either way: 9007199254740993 is 2^53 + 1, which stays exact as an integer but rounds to
    // ...992 as a double. For -0 only the double can carry the sign.
    const Case cases[] = {
        {"0", Kind::integer, 0, 0, false},
        {"-0", Kind::integer, 0, 0, true},
        {"-0.0", Kind::number, 0, 0, true},
        {"9007199254740993", Kind::integer, 9007199254740993, 9007199254740992.0, false},
        {"-9223372036854775808", Kind::integer, INT64_MIN, -0x1p63, true},
        {"9223372036854775808", Kind::number, 0, 0x1p63, false},
        {"2.0", Kind::number, 0, 2.0, false},
        {"1e2", Kind::number, 0, 100.0, false},
        {"0.1", Kind::number, 0, 0.1, false},
        {"4.9e-324", Kind::number, 0, 4.9e-324, false},
    };
    for (const Case& c : cases) {
        const auto value = parseJson(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->kind, c.kind) << c.text;
        EXPECT_TRUE(value->isNumber());
        // In the other rows the integer column is just a filler and says nothing about the field.
        if (c.kind == Kind::integer) {
            EXPECT_EQ(value->integer, c.integer) << c.text;
        }
        EXPECT_EQ(value->number, c.number) << c.text;
        // The comparison above treats -0.0 and 0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(value->number), c.negative) << c.text;
    }
}

TEST(JsonReaderTest, StringsAndEscapes) {
    struct Case {
        const char* text;
        QString expected;
    };
    // Two escaped surrogates join into one character: 0x10000 + (0x3D << 10) + 0x200 is 0x1F600. A
    // lone half is kept as it stands, and an escaped NUL is allowed although a raw one is refused.
    const Case cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", QStringLiteral("\"\\/\b\f\n\r\t")},
        {R"("\u00e9\u00E9")", QStringLiteral("\u00e9\u00e9")},
        {R"("\ud83d\ude00")", QStringLiteral("\U0001F600")},
        {R"("\u0000")", QString(QChar(0))},
        {R"("a\ud800b")", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")},
        {"\"Troms\xC3\xB8\"", QStringLiteral("Troms\u00f8")},
    };
    for (const Case& c : cases) {
        const auto value = parseJson(c.text);
        ASSERT_TRUE(value) << c.text;
        ASSERT_EQ(value->kind, Kind::string) << c.text;
        EXPECT_EQ(value->string, c.expected) << c.text;
    }
}

TEST(JsonReaderTest, StructureAndRepeatedKeys) {
    const auto value = parseJson(R"({"a":[1,{"b":null}],"c":true,"a":false})");
    ASSERT_TRUE(value);
    ASSERT_EQ(value->kind, Kind::object);
    const JsonValue* a = value->member(QLatin1StringView("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, Kind::boolean) << "the last of a repeated key counts";
    EXPECT_EQ(value->member(QLatin1StringView("c"))->boolean, true);
    EXPECT_EQ(value->member(QLatin1StringView("missing")), nullptr);
    ASSERT_EQ(value->members.size(), 3u);
    // All three pairs stay in the list in source order, so index 0 still holds the first "a" with
    // its array, while member() finds the last one.
    const JsonValue& array = value->members[0].value;
    ASSERT_EQ(array.array.size(), 2u);
    EXPECT_EQ(array.array[1].member(QLatin1StringView("b"))->kind, Kind::null);
}

TEST(JsonReaderTest, NestingIsBounded) {
    // Builds balanced brackets, for example "[[]]" for depth 2.
    auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    EXPECT_TRUE(parseJson(nested(256)));
    EXPECT_FALSE(parseJson(nested(257)));
    // Far past the bound fails without exhausting the stack.
    EXPECT_FALSE(parseJson(nested(1'000'000)));
    // Without closing brackets the text is invalid anyway, but the parser must find that out
    // before the stack runs out.
    EXPECT_FALSE(parseJson(QByteArray(1'000'000, '[')));
}

}  // namespace
