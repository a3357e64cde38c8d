#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The GVariant text form of strings, as gsettings takes and prints them.
namespace GVariantText {

// A quoted string literal that parses back to exactly `text`: quotes and
// backslashes are escaped, control characters written as escapes.
QString quote(const QString& text);

// The string of one printed string value ('...' or "...", surrounding white
// space allowed); nothing when the text is not a single string literal.
std::optional<QString> parseString(const QByteArray& printed);

}  // namespace GVariantText
