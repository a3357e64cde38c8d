/*
 * Parses JSON text by recursive descent into a JsonValue tree. One cursor, p_, moves forward
 * through the text: parseValue() chooses a parser by the first byte, and objects and arrays share
 * parseSequence(), which calls back into parseValue() for their contents. Each parser leaves the
 * cursor just after what it consumed, and a false return ends the whole parse, so half-filled
 * values are dropped and nothing has to be rewound.
 */
#include "model/JsonReader.h"

#include <QStringDecoder>

#include <charconv>

namespace {

// Bounds the recursion, so deeply nested input fails instead of exhausting the stack.
constexpr int maxDepth = 256;

// Holds pointers into the caller's bytes without copying them, so the text has to outlive the
// parser.
class Parser {
public:
    explicit Parser(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<JsonValue> document() {
        JsonValue value;
        skipSpace();
        if (!parseValue(value, 0))
            return std::nullopt;
        skipSpace();
        // Anything left over is an error: "1 2" parses the 1 and fails here.
        if (p_ != end_)
            return std::nullopt;
        return value;
    }

private:
    const char* p_;
    const char* end_;

    bool atEnd() const { return p_ == end_; }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    // Checks only the letters of the word. In "trues" the match succeeds and the extra letter is
    // rejected by whichever caller looks at the next byte.
    bool literal(const char* word) {
        for (const char* w = word; *w; ++w, ++p_)
            if (atEnd() || *p_ != *w)
                return false;
        return true;
    }

    bool parseValue(JsonValue& value, int depth) {
        if (atEnd())
            return false;
        switch (*p_) {
        case '{':
            return parseObject(value, depth + 1);
        case '[':
            return parseArray(value, depth + 1);
        case '"':
            value.kind = JsonValue::Kind::string;
            return parseString(value.string);
        case 't':
            value.kind = JsonValue::Kind::boolean;
            value.boolean = true;
            return literal("true");
        case 'f':
            value.kind = JsonValue::Kind::boolean;
            value.boolean = false;
            return literal("false");
        case 'n':
            value.kind = JsonValue::Kind::null;
            return literal("null");
        // Every other byte lands here, including stray punctuation, which parseNumber() refuses
        // because it finds no digit.
        default:
            return parseNumber(value);
        }
    }

    // The members of an object or the elements of an array, separated by
    // commas, up to `close`.
    template <typename Item>
    bool parseSequence(char close, int depth, Item item) {
        // The outermost bracket has depth 1, so 256 nested levels pass and the 257th fails.
        if (depth > maxDepth)
            return false;
        ++p_;  // the opening bracket
        skipSpace();
        // Only an empty sequence may close here. After a comma the loop demands another item, so
        // "[1,]" fails when the item parser meets the bracket.
        if (!atEnd() && *p_ == close) {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!item())
                return false;
            skipSpace();
            if (atEnd())
                return false;
            if (*p_ == close) {
                ++p_;
                return true;
            }
            if (*p_ != ',')
                return false;
            ++p_;
        }
    }

    bool parseObject(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::object;
        return parseSequence('}', depth, [&] {
            QString key;
            if (atEnd() || *p_ != '"' || !parseString(key))
                return false;
            skipSpace();
            if (atEnd() || *p_ != ':')
                return false;
            ++p_;
            skipSpace();
            JsonValue member;
            if (!parseValue(member, depth))
                return false;
            // A repeated key is kept as another entry; member() decides which one counts.
            value.members.push_back({std::move(key), std::move(member)});
            return true;
        });
    }

    bool parseArray(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::array;
        return parseSequence(']', depth, [&] {
            JsonValue element;
            if (!parseValue(element, depth))
                return false;
            value.array.push_back(std::move(element));
            return true;
        });
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Unescaped runs are checked as UTF-8; escapes are taken as UTF-16 code
    // units, so a lone surrogate written as an escape survives unchanged.
    bool parseString(QString& out) {
        ++p_;  // opening quote
        out.clear();
        for (;;) {
            const char* run = p_;
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // taken for control characters. The bytes that end a run are all ASCII and cannot
            // occur inside a multi-byte UTF-8 sequence, so a run never splits a valid character.
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20)
                ++p_;
            if (p_ != run) {
                // Stateless, so that a sequence cut short at the end of the run counts as an error
                // rather than being held for more input.
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                out += decoder(QByteArrayView(run, p_ - run));
                // The decoder converts only when its result is appended, so the error can be asked
                // for only after that.
                if (decoder.hasError())
                    return false;
            }
            if (atEnd() || static_cast<unsigned char>(*p_) < 0x20)
                return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            ++p_;  // backslash
            if (atEnd())
                return false;
            const char escape = *p_++;
            switch (escape) {
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            case '/': out += QLatin1Char('/'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                // Makes sure four bytes remain, as the loop below reads them without checking for
                // the end.
                if (end_ - p_ < 4)
                    return false;
                char16_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(*p_++);
                    if (digit < 0)
                        return false;
                    // For the digits 00E9 the unit goes 0, 0, 14, 233. A character beyond 16 bits
                    // comes as two escapes, whose units are appended one after the other and form
                    // the surrogate pair.
                    unit = char16_t(unit * 16 + digit);
                }
                out += QChar(unit);
                break;
            }
            default:
                return false;
            }
        }
    }

    // Walks the JSON grammar first and converts afterwards, because from_chars alone would also
    // take forms JSON forbids, such as "inf" or "01".
    bool parseNumber(JsonValue& value) {
        const char* start = p_;
        auto digits = [&] {
            const char* from = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
            return p_ - from;
        };
        if (!atEnd() && *p_ == '-')
            ++p_;
        if (atEnd())
            return false;
        // A leading zero stands alone: in "01" the number ends after the 0, and the caller fails
        // on the 1.
        if (*p_ == '0')
            ++p_;
        else if (digits() == 0)
            return false;
        bool whole = true;
        if (!atEnd() && *p_ == '.') {
            ++p_;
            whole = false;
            if (digits() == 0)
                return false;
        }
        if (!atEnd() && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            whole = false;
            if (!atEnd() && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (digits() == 0)
                return false;
        }
        // Unlike QString's conversions, from_chars reports a value out of range as an error, and
        // the parse fails with it.
        const auto parsed = std::from_chars(start, p_, value.number);
        if (parsed.ec != std::errc() || parsed.ptr != p_)
            return false;
        float single = 0;
        const auto singleParsed = std::from_chars(start, p_, single);
        // Failure here is not an error: 1e39 fits a double but no float, so single just stays
        // empty.
        if (singleParsed.ec == std::errc() && singleParsed.ptr == p_)
            value.single = single;
        value.kind = JsonValue::Kind::number;
        // Only plain digits qualify, so 1.0 and 1e2 stay of kind number. So does
        // 9223372036854775808, one above the int64_t maximum; its value is then the double alone.
        if (whole) {
            int64_t n = 0;
            const auto exact = std::from_chars(start, p_, n);
            // "-0" keeps its sign as a number; as an integer it is plain 0.
            if (exact.ec == std::errc() && exact.ptr == p_) {
                value.kind = JsonValue::Kind::integer;
                value.integer = n;
            }
        }
        return true;
    }
};

}  // namespace

// Searches from the back so that the last of repeated keys wins. A value that is no object has no
// members and gives nullptr. The pointer refers into this value's own vector and must not outlive
// it or a change to it.
const JsonValue* JsonValue::member(QLatin1StringView key) const {
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->key == key)
            return &it->value;
    return nullptr;
}

std::optional<JsonValue> parseJson(QByteArrayView text) {
    return Parser(text).document();
}
