/*
 * Turns a shader file into one GLSL text by pasting its includes depth first. One Expander carries
 * the folder, the defines and the growing output through the recursion. The first unreadable file
 * stops it and sets `error`, while `text` keeps what was gathered so far, so callers must check
 * `error` first.
 */
#include "render/ShaderSource.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
struct Expander {
    QDir folder;
    QString defines;
    ShaderSource out;

    std::optional<QString> read(const QString& name) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }

    // Appends `name`'s lines to the output, pasting includes in place.
    bool expand(const QString& name, const QString& includedFrom) {
        const std::optional<QString> text = read(name);
        if (!text) {
            out.error = includedFrom.isEmpty() ? QStringLiteral("cannot read %1").arg(name)
                                               : QStringLiteral("cannot read %1 (included from %2)").arg(name, includedFrom);
            return false;
        }
        // The name is listed before its lines are walked, so the root file is number 0 and an
        // include cycle ends: a file that includes its includer finds it already listed.
        const int number = int(out.files.size());
        out.files.append(name);
        static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)"\s*$)re"));
        const QStringList lines = text->split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = include.match(lines[i]);
            if (!match.hasMatch()) {
                out.text += lines[i];
                out.text += QLatin1Char('\n');
                if (number == 0 && i == 0 && !defines.isEmpty()) {
                    out.text += defines;
                    if (!defines.endsWith(QLatin1Char('\n'))) out.text += QLatin1Char('\n');
                    out.text += QStringLiteral("#line 2 0\n");
                }
                // A pasted file inside a region the preprocessor skips keeps
                // its lines but not its #line directives: restate the line
                // after every branch of a conditional.
                static const QRegularExpression branch(QStringLiteral(R"re(^\s*#\s*(endif|else|elif)\b)re"));
                if (branch.match(lines[i]).hasMatch()) out.text += QStringLiteral("#line %1 %2\n").arg(i + 2).arg(number);
                continue;
            }
            // Makes "./a" and "a" one name, so the check for pasted files catches both.
            const QString child = QDir::cleanPath(match.captured(1));
            if (out.files.contains(child)) {
                out.text += QLatin1Char('\n');  // already pasted: keep the line count
                continue;
            }
            // The size before the call is the number the child will take.
            out.text += QStringLiteral("#line 1 %1\n").arg(out.files.size());
            if (!expand(child, name)) return false;
            // The line after the include continues the including file.
            out.text += QStringLiteral("#line %1 %2\n").arg(i + 2).arg(number);
        }
        return true;
    }
};
}  // namespace

ShaderSource ShaderSource::load(const QString& folder, const QString& fileName, const QString& defines) {
    Expander expander{QDir(folder), defines, {}};
    expander.expand(QDir::cleanPath(fileName), {});
    return std::move(expander.out);
}
