#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct JsonMember;

// A parsed JSON value that keeps what the stored forms need and a generic
// document model loses: integer literals as exact 64-bit integers and the
// sign of a negative zero.
struct JsonValue {
    enum class Kind { null, boolean, integer, number, string, array, object };

    Kind kind = Kind::null;
    bool boolean = false;
    // Kind::integer: a literal without fraction or exponent that fits 64 bits.
    int64_t integer = 0;
    // Both numeric kinds: the value as the nearest double, and the text read
    // straight to the nearest float (none beyond the float range), since
    // rounding through the double can miss it by one.
    double number = 0;
    std::optional<float> single;
    QString string;
    std::vector<JsonValue> array;
    std::vector<JsonMember> members;  // in document order

    bool isNumber() const { return kind == Kind::integer || kind == Kind::number; }
    // The member under `key` (the last one when a key repeats), or none.
    const JsonValue* member(QLatin1StringView key) const;
};

struct JsonMember {
    QString key;
    JsonValue value;
};

// Parses one complete JSON text (RFC 8259: UTF-8, any value at the top,
// nothing but white space after it). Fails on any syntax error, invalid
// UTF-8, a number beyond the double range or nesting deeper than 256.
std::optional<JsonValue> parseJson(QByteArrayView text);
