/*
 * Converts text to and from a quoted literal, with the two functions as inverses. quote writes
 * only the single-quoted form, while parseString takes either quote mark and more escapes than
 * quote produces. Both are stateless, and parseString gives nothing as soon as the input stops
 * being one well-formed literal.
 */
#include "platform/GVariantText.h"

namespace GVariantText {

QString quote(const QString& text) {
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\'': quoted += QLatin1String("\\'"); break;
        case '\\': quoted += QLatin1String("\\\\"); break;
        case '\n': quoted += QLatin1String("\\n"); break;
        case '\t': quoted += QLatin1String("\\t"); break;
        case '\r': quoted += QLatin1String("\\r"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                quoted += c;
        }
    }
    quoted += QLatin1Char('\'');
    return quoted;
}

std::optional<QString> parseString(const QByteArray& printed) {
    const QString text = QString::fromUtf8(printed).trimmed();
    // A lone quote mark would otherwise match as both the opening and the closing one.
    if (text.size() < 2) return std::nullopt;
    const QChar quoteChar = text.front();
    if ((quoteChar != QLatin1Char('\'') && quoteChar != QLatin1Char('"')) || text.back() != quoteChar)
        return std::nullopt;

    QString result;
    const qsizetype end = text.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = text[i];
        if (c == quoteChar) return std::nullopt;  // a second literal or junk
        if (c != QLatin1Char('\\')) {
            result += c;
            continue;
        }
        // Here the backslash escapes the last quote mark, so the literal never closes.
        if (++i >= end) return std::nullopt;
        const char e = text[i].toLatin1();
        const auto hexEscape = [&](int digits) -> bool {
            if (i + digits >= end) return false;
            bool ok = false;
            const uint code = text.mid(i + 1, digits).toUInt(&ok, 16);
            if (!ok || code > 0x10FFFF) return false;
            result += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            i += digits;
            return true;
        };
        switch (e) {
        case 'n': result += QLatin1Char('\n'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case 'a': result += QLatin1Char('\a'); break;
        case 'b': result += QLatin1Char('\b'); break;
        case 'f': result += QLatin1Char('\f'); break;
        case 'v': result += QLatin1Char('\v'); break;
        case 'u': if (!hexEscape(4)) return std::nullopt; break;
        case 'U': if (!hexEscape(8)) return std::nullopt; break;
        default: result += text[i];  // \' \" \\ and any other character stand for themselves
        }
    }
    return result;
}

}  // namespace GVariantText
