// JSON forms of looks, presets and user palettes.
//
// Written by hand so that members come out compact and in field order, and so
// that every float is written as the shortest decimal that reads back to the
// same 32-bit value. Read with JsonReader, which keeps integer literals exact
// and the sign of a negative zero.
#include "model/Look.h"

#include "model/JsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// ---- Writing ----

void appendString(QByteArray& out, const QString& text) {
    static const char hexDigits[] = "0123456789abcdef";
    auto appendEscaped = [&](char16_t unit) {
        out += "\\u";
        out += hexDigits[(unit >> 12) & 0xF];
        out += hexDigits[(unit >> 8) & 0xF];
        out += hexDigits[(unit >> 4) & 0xF];
        out += hexDigits[unit & 0xF];
    };
    out += '"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == '"') {
            out += "\\\"";
        } else if (unit == '\\') {
            out += "\\\\";
        } else if (unit < 0x20) {
            appendEscaped(unit);
        } else if (unit < 0x80) {
            out += char(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += QStringView(text).mid(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // A lone surrogate has no UTF-8 form; the escape keeps it intact.
            appendEscaped(unit);
        } else {
            out += QStringView(text).mid(i, 1).toUtf8();
        }
    }
    out += '"';
}

void appendInteger(QByteArray& out, int64_t value) {
    out += QByteArray::number(qlonglong(value));
}

// The shortest decimal that reads back to the identical float. Negative zero
// keeps a fraction so that a reader cannot take it for the integer 0.
void appendFloat(QByteArray& out, float value) {
    if (value == 0.0f && std::signbit(value)) {
        out += "-0.0";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void appendColours(QByteArray& out, const std::vector<Rgb>& colours) {
    out += '[';
    for (size_t i = 0; i < colours.size(); ++i) {
        if (i > 0)
            out += ',';
        appendInteger(out, colours[i]);
    }
    out += ']';
}

bool isFinite(const Look& look) {
    for (float v : {look.pixel, look.levels, look.scale, look.warp, look.speed, look.contrast, look.offset,
                    look.grain, look.vignette, look.seed})
        if (!std::isfinite(v))
            return false;
    return true;
}

bool appendLook(QByteArray& out, const Look& look) {
    if (!isFinite(look))
        return false;
    auto key = [&](const char* name) {
        if (out.back() != '{')
            out += ',';
        out += '"';
        out += name;
        out += "\":";
    };
    out += '{';
    key("pattern");
    appendInteger(out, int64_t(look.pattern));
    key("palette");
    appendInteger(out, look.palette);
    key("dither");
    appendInteger(out, int64_t(look.dither));
    const std::pair<const char*, float> leading[] = {
        {"pixel", look.pixel},       {"levels", look.levels}, {"scale", look.scale},
        {"warp", look.warp},         {"speed", look.speed},   {"contrast", look.contrast},
        {"offset", look.offset},     {"grain", look.grain},   {"vignette", look.vignette},
    };
    for (const auto& [name, value] : leading) {
        key(name);
        appendFloat(out, value);
    }
    key("invert");
    out += look.invert ? "true" : "false";
    key("seed");
    appendFloat(out, look.seed);
    if (look.imagePath) {
        key("imagePath");
        appendString(out, *look.imagePath);
    }
    if (look.custom) {
        key("custom");
        appendColours(out, *look.custom);
    }
    out += '}';
    return true;
}

bool appendPreset(QByteArray& out, const Preset& preset) {
    out += "{\"id\":";
    appendString(out, preset.id.toString(QUuid::WithoutBraces).toUpper());
    out += ",\"name\":";
    appendString(out, preset.name);
    out += ",\"look\":";
    if (!appendLook(out, preset.look))
        return false;
    out += ",\"motion\":";
    out += preset.motion ? "true" : "false";
    out += '}';
    return true;
}

// ---- Reading ----

using Kind = JsonValue::Kind;

// A whole number in the 64-bit range: an integer literal exactly, or a number
// with a zero fraction ("2.0", "1e2"). A fraction or a number beyond the range
// fails.
std::optional<int64_t> readInteger(const JsonValue& value) {
    if (value.kind == Kind::integer)
        return value.integer;
    if (value.kind != Kind::number)
        return std::nullopt;
    const double d = value.number;
    // 2^63 is the first double beyond the range; every double below it in
    // magnitude converts exactly once it has no fraction.
    if (std::trunc(d) != d || !(std::fabs(d) < 0x1p63))
        return std::nullopt;
    return int64_t(d);
}

// A number rounded to the nearest 32-bit float; one that rounds beyond the
// largest float is too large. (The shortest text of the largest float itself,
// 3.4028235e38, lies a little above it and must read back to it.)
std::optional<float> readFloat(const JsonValue& value) {
    if (!value.isNumber())
        return std::nullopt;
    // A text beyond the float range (far above, or so small it underflows)
    // has no float of its own: round its double, which gives infinity or zero.
    const float f = value.single ? *value.single : float(value.number);
    if (!std::isfinite(f))
        return std::nullopt;
    return f;
}

std::optional<Rgb> readColour(const JsonValue& value) {
    const auto n = readInteger(value);
    if (!n || *n < 0 || *n > int64_t(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    return Rgb(*n);
}

std::optional<std::vector<Rgb>> readColours(const JsonValue& value) {
    if (value.kind != Kind::array)
        return std::nullopt;
    std::vector<Rgb> colours;
    colours.reserve(value.array.size());
    for (const JsonValue& element : value.array) {
        const auto colour = readColour(element);
        if (!colour)
            return std::nullopt;
        colours.push_back(*colour);
    }
    return colours;
}

// The member under `key`, or none when it is missing or null.
const JsonValue* member(const JsonValue& object, const char* key) {
    const JsonValue* value = object.member(QLatin1StringView(key));
    if (!value || value->kind == Kind::null)
        return nullptr;
    return value;
}

std::optional<Look> readLook(const JsonValue& value) {
    if (value.kind != Kind::object)
        return std::nullopt;
    Look look;

    if (const JsonValue* v = member(value, "pattern")) {
        const auto raw = readInteger(*v);
        const auto pattern = raw ? Patterns::fromRaw(*raw) : std::nullopt;
        if (!pattern)
            return std::nullopt;
        look.pattern = *pattern;
    }
    if (const JsonValue* v = member(value, "palette")) {
        const auto raw = readInteger(*v);
        if (!raw)
            return std::nullopt;
        look.palette = std::max<int64_t>(*raw, 0);
    }
    if (const JsonValue* v = member(value, "dither")) {
        const auto raw = readInteger(*v);
        const auto dither = raw ? Dithers::fromRaw(*raw) : std::nullopt;
        if (!dither)
            return std::nullopt;
        look.dither = *dither;
    }
    const std::pair<const char*, float Look::*> numbers[] = {
        {"pixel", &Look::pixel},       {"levels", &Look::levels}, {"scale", &Look::scale},
        {"warp", &Look::warp},         {"speed", &Look::speed},   {"contrast", &Look::contrast},
        {"offset", &Look::offset},     {"grain", &Look::grain},   {"vignette", &Look::vignette},
        {"seed", &Look::seed},
    };
    for (const auto& [name, field] : numbers) {
        if (const JsonValue* v = member(value, name)) {
            const auto number = readFloat(*v);
            if (!number)
                return std::nullopt;
            look.*field = *number;
        }
    }
    look.speed = std::max(look.speed, 0.01f);
    if (const JsonValue* v = member(value, "invert")) {
        if (v->kind != Kind::boolean)
            return std::nullopt;
        look.invert = v->boolean;
    }
    if (const JsonValue* v = member(value, "imagePath")) {
        if (v->kind != Kind::string)
            return std::nullopt;
        look.imagePath = v->string;
    }
    if (const JsonValue* v = member(value, "custom")) {
        look.custom = readColours(*v);
        if (!look.custom)
            return std::nullopt;
    }
    return look;
}

// The standard 36-character hyphenated form only, in either case.
std::optional<QUuid> readUuid(const JsonValue* value) {
    if (!value || value->kind != Kind::string)
        return std::nullopt;
    const QString& text = value->string;
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (hyphen ? c != '-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// Every member is required; null counts as missing.
std::optional<Preset> readPreset(const JsonValue& value) {
    if (value.kind != Kind::object)
        return std::nullopt;
    const auto id = readUuid(member(value, "id"));
    const JsonValue* name = member(value, "name");
    const JsonValue* lookValue = member(value, "look");
    const auto look = lookValue ? readLook(*lookValue) : std::nullopt;
    const JsonValue* motion = member(value, "motion");
    if (!id || !name || name->kind != Kind::string || !look || !motion || motion->kind != Kind::boolean)
        return std::nullopt;
    return Preset{*id, name->string, *look, motion->boolean};
}

// Reads a JSON array whose every element must be readable.
template <typename T, typename Read>
std::optional<std::vector<T>> readArray(const QByteArray& data, Read read) {
    const auto document = parseJson(data);
    if (!document || document->kind != Kind::array)
        return std::nullopt;
    std::vector<T> items;
    items.reserve(document->array.size());
    for (const JsonValue& element : document->array) {
        auto item = read(element);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

template <typename T, typename Append>
std::optional<QByteArray> writeArray(const std::vector<T>& items, Append append) {
    QByteArray out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        if (!append(out, items[i]))
            return std::nullopt;
    }
    out += ']';
    return out;
}

template <typename T, typename Append>
std::optional<QByteArray> writeOne(const T& item, Append append) {
    QByteArray out;
    if (!append(out, item))
        return std::nullopt;
    return out;
}

// Reads one JSON object.
template <typename Read>
auto readOne(const QByteArray& data, Read read) -> decltype(read(JsonValue())) {
    const auto document = parseJson(data);
    if (!document || document->kind != Kind::object)
        return std::nullopt;
    return read(*document);
}

}  // namespace

std::optional<QByteArray> Look::toJson() const {
    return writeOne(*this, appendLook);
}

std::optional<Look> Look::fromJson(const QByteArray& data) {
    return readOne(data, readLook);
}

std::optional<QByteArray> Preset::toJson() const {
    return writeOne(*this, appendPreset);
}

std::optional<Preset> Preset::fromJson(const QByteArray& data) {
    return readOne(data, readPreset);
}

namespace LookCoding {

std::optional<QByteArray> encodeLooks(const std::vector<Look>& looks) {
    return writeArray(looks, appendLook);
}

std::optional<std::vector<Look>> decodeLooks(const QByteArray& data) {
    return readArray<Look>(data, readLook);
}

std::optional<QByteArray> encodePresets(const std::vector<Preset>& presets) {
    return writeArray(presets, appendPreset);
}

std::optional<std::vector<Preset>> decodePresets(const QByteArray& data) {
    return readArray<Preset>(data, readPreset);
}

QByteArray encodePalettes(const std::vector<std::vector<Rgb>>& palettes) {
    return *writeArray(palettes, [](QByteArray& out, const std::vector<Rgb>& colours) {
        appendColours(out, colours);
        return true;
    });
}

std::optional<std::vector<std::vector<Rgb>>> decodePalettes(const QByteArray& data) {
    return readArray<std::vector<Rgb>>(data, readColours);
}

}  // namespace LookCoding
