// The file format of Defaults: one JSON object
//   {"version": 1, "values": {"<key>": {"<kind>": <value>}, ...}}
// where each value is tagged with its kind so it reads back as the same type:
//   "bool": true/false            "int": "<decimal>" (text: JSON numbers are doubles)
//   "double": "<shortest decimal>" | "inf" | "-inf" | "nan:<16 hex digits of the bits>"
//   "string": "<text>"            "strings": ["<text>", ...]
//   "data": "<base64>"            "date": "<yyyy-MM-ddTHH:mm:ss.zzzZ>" (UTC)
// Integers and doubles are kept as text so every 64-bit integer and every
// double (negative zero, infinities and NaN payloads included) comes back bit
// for bit.
#include "platform/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <bit>
#include <charconv>
#include <cmath>

namespace {

constexpr int formatVersion = 1;

const QString tagBool = QStringLiteral("bool");
const QString tagInt = QStringLiteral("int");
const QString tagDouble = QStringLiteral("double");
const QString tagString = QStringLiteral("string");
const QString tagStrings = QStringLiteral("strings");
const QString tagData = QStringLiteral("data");
const QString tagDate = QStringLiteral("date");

QString intText(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the buffer cannot run short
    // and the error code of to_chars needs no check.
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// Accepts the text only when from_chars consumes it whole, so "12" reads as 12 while "12x", " 12"
// and "+12" give nothing, and a number beyond 64 bits fails with an out-of-range error.
std::optional<int64_t> intFromText(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    int64_t value = 0;
    auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (error != std::errc() || end != bytes.data() + bytes.size() || bytes.isEmpty() || text.size() != bytes.size())
        return std::nullopt;
    return value;
}

QString doubleText(double value) {
    if (std::isnan(value)) {
        // The bits carry the sign and payload that a plain "nan" would lose: 0x7ff8000000000001 is
        // written as "nan:7ff8000000000001".
        const auto bits = std::bit_cast<uint64_t>(value);
        return QStringLiteral("nan:%1").arg(bits, 16, 16, QLatin1Char('0'));
    }
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest exact form needs at most 24 characters, as in "-2.2250738585072014e-308", and
    // negative zero comes out as "-0".
    char buffer[40];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;  // shortest exact form
    return QString::fromLatin1(buffer, end - buffer);
}

std::optional<double> doubleFromText(const QString& text) {
    if (text == QLatin1String("inf"))
        return HUGE_VAL;
    if (text == QLatin1String("-inf"))
        return -HUGE_VAL;
    if (text.startsWith(QLatin1String("nan:"))) {
        const QString hex = text.mid(4);
        bool ok = false;
        const uint64_t bits = hex.toULongLong(&ok, 16);
        const double value = std::bit_cast<double>(bits);
        // Sixteen digits that spell an ordinary number are refused too: "nan:3ff0000000000000"
        // holds the bits of 1.0, which has to be written as a decimal.
        if (!ok || hex.size() != 16 || !std::isnan(value))
            return std::nullopt;
        return value;
    }
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || text.size() != bytes.size())
        return std::nullopt;
    double value = 0;
    // from_chars also understands spellings such as "infinity" and "nan", which is why success
    // alone is not enough and the result is tested for being finite as well.
    auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // Only finite decimals here: the special values have their own spellings.
    if (error != std::errc() || end != bytes.data() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString dateText(const QDateTime& date) { return date.toUTC().toString(Qt::ISODateWithMs); }

// A text with another offset is accepted and converted, so 02:00 at +02:00 comes back as 00:00
// UTC; one without an offset is taken as local time first.
std::optional<QDateTime> dateFromText(const QString& text) {
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

QJsonObject tagged(const DefaultsValue& value) {
    QJsonObject object;
    // The types are compared exactly, so no bool slips into the integer branch. The last branch
    // takes whichever alternative is not named above and treats it as a date, so a new alternative
    // needs its own branch before it.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                object.insert(tagBool, v);
            else if constexpr (std::is_same_v<T, int64_t>)
                object.insert(tagInt, intText(v));
            else if constexpr (std::is_same_v<T, double>)
                object.insert(tagDouble, doubleText(v));
            else if constexpr (std::is_same_v<T, QString>)
                object.insert(tagString, v);
            else if constexpr (std::is_same_v<T, QStringList>)
                object.insert(tagStrings, QJsonArray::fromStringList(v));
            else if constexpr (std::is_same_v<T, QByteArray>)
                object.insert(tagData, QString::fromLatin1(v.toBase64()));
            else
                object.insert(tagDate, dateText(v));
        },
        value);
    return object;
}

// Reverses tagged and is strict about it: a wrong shape, an unknown tag or a payload that does not
// fit its tag gives nothing instead of a default value.
std::optional<DefaultsValue> untagged(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (tag == tagBool) {
        if (!v.isBool())
            return std::nullopt;
        return DefaultsValue(v.toBool());
    }
    if (tag == tagStrings) {
        if (!v.isArray())
            return std::nullopt;
        QStringList list;
        for (const QJsonValue& element : v.toArray()) {
            if (!element.isString())
                return std::nullopt;
            list.append(element.toString());
        }
        return DefaultsValue(list);
    }
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    if (tag == tagString)
        return DefaultsValue(text);
    if (tag == tagInt) {
        if (auto i = intFromText(text))
            return DefaultsValue(*i);
        return std::nullopt;
    }
    if (tag == tagDouble) {
        if (auto d = doubleFromText(text))
            return DefaultsValue(*d);
        return std::nullopt;
    }
    if (tag == tagData) {
        // Without the abort option Qt skips illegal characters, and damaged text would decode to
        // different bytes without any sign of it.
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || text.toLatin1().size() != text.size())
            return std::nullopt;
        return DefaultsValue(*decoded);
    }
    if (tag == tagDate) {
        if (auto date = dateFromText(text))
            return DefaultsValue(*date);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// All or nothing: one entry that cannot be read discards the whole result, so a caller never gets
// part of the values. An empty "values" object is a success with an empty map, distinct from
// nothing.
std::optional<std::map<QString, DefaultsValue>> Defaults::parse(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    const QJsonValue version = top.value(QLatin1String("version"));
    const QJsonValue values = top.value(QLatin1String("values"));
    // Any further top-level member is refused, and so is a version such as 1.5, because the number
    // is compared as a double without rounding.
    if (top.size() != 2 || !version.isDouble() || version.toDouble() != formatVersion || !values.isObject())
        return std::nullopt;
    std::map<QString, DefaultsValue> result;
    const QJsonObject entries = values.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto value = untagged(it.value());
        if (!value)
            return std::nullopt;
        result.emplace(it.key(), std::move(*value));
    }
    return result;
}

QByteArray Defaults::serialize(const std::map<QString, DefaultsValue>& values) {
    QJsonObject entries;
    for (const auto& [key, value] : values)
        entries.insert(key, tagged(value));
    QJsonObject top;
    top.insert(QLatin1String("version"), formatVersion);
    top.insert(QLatin1String("values"), entries);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

bool Defaults::identical(const DefaultsValue& a, const DefaultsValue& b) {
    if (a.index() != b.index())
        return false;
    // Operator == would call a NaN different from itself and 0.0 equal to -0.0; comparing the bits
    // gets both right.
    if (auto* x = std::get_if<double>(&a))
        return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(std::get<double>(b));
    // Only the instant counts, as parse returns dates in UTC: 12:00 at +02:00 is identical to
    // 10:00 UTC. Two invalid dates are identical as well.
    if (auto* x = std::get_if<QDateTime>(&a)) {
        const QDateTime& y = std::get<QDateTime>(b);
        return x->isValid() == y.isValid() && (!x->isValid() || x->toMSecsSinceEpoch() == y.toMSecsSinceEpoch());
    }
    return a == b;
}

bool Defaults::identical(const std::map<QString, DefaultsValue>& a, const std::map<QString, DefaultsValue>& b) {
    if (a.size() != b.size())
        return false;
    // Both maps are sorted by key, so equal maps line up pair by pair, and the size check keeps y
    // from running past its end.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (x->first != y->first || !identical(x->second, y->second))
            return false;
    return true;
}

// Tries the value out with a real round trip under a throwaway key. An invalid date, for example,
// is written as an empty text, makes parse return nothing and so yields false.
bool Defaults::storable(const DefaultsValue& value) {
    auto back = parse(serialize({{QStringLiteral("v"), value}}));
    return back && back->size() == 1 && identical(back->begin()->second, value);
}
