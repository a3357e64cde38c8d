#include "platform/SaveFileLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SaveFileLeftovers {

QStringList remove(const QString& folder, const QRegularExpression& finalName) {
    // QSaveFile's temporary: the target's name, a dot and six ASCII letters.
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.[A-Za-z]{6}$"));
    const QRegularExpression whole(QRegularExpression::anchoredPattern(finalName.pattern()), finalName.patternOptions());
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = temporary.match(name);
        if (!match.hasMatch()) continue;
        if (!whole.match(match.captured(1)).hasMatch()) continue;
        const QFileInfo entry(dir.filePath(name));
        // A link is never followed, and only regular files are ours to remove.
        if (entry.isSymLink() || !entry.isFile()) continue;
        if (QFile::remove(entry.filePath())) removed << name;
    }
    return removed;
}

}  // namespace SaveFileLeftovers
