/*
 * Works out where pictures live, names them, writes them as PNGs and deletes old ones. The folder
 * helpers build on one process-wide root, so changing it moves the Wallpapers and Photos paths
 * together from the next call on. File names start with a fixed-width stamp, and the cleanup
 * relies on this to tell age from the name alone, without reading file times.
 */
#include "render/Wallpaper.h"

#include "render/WallpaperPng.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString& dataFolderOverride() {
    static QString folder;
    return folder;
}

QString displayName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

QString Wallpaper::dataFolder() {
    if (!dataFolderOverride().isEmpty()) return dataFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tobrenvalt");
}

// Cleaning an empty string leaves it empty, which dataFolder takes as no override.
void Wallpaper::setDataFolder(const QString& folder) { dataFolderOverride() = QDir::cleanPath(folder); }

QString Wallpaper::wallpapersFolder() { return dataFolder() + QStringLiteral("/Wallpapers"); }
QString Wallpaper::photosFolder() { return dataFolder() + QStringLiteral("/Photos"); }

QString Wallpaper::stamp(int64_t millisecondsSince1970) {
    // 1700000000000 has 13 digits and becomes 01700000000000; without the padding, text order
    // would break where the digit count changes.
    return QString::asprintf("%014lld", static_cast<long long>(millisecondsSince1970));
}

QString Wallpaper::pictureName(const QString& stamp, int screenIndex) {
    return QStringLiteral("wall-%1-%2.png").arg(stamp).arg(screenIndex);
}

std::optional<QString> Wallpaper::writePNG(const QImage& image, const QString& path) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    // Only an existing folder gets the permission message; a missing one passes here and fails
    // when the file is opened.
    if (folderInfo.isDir() && !folderInfo.isWritable())
        return QStringLiteral("You don’t have permission to save the file “%1” in the folder “%2”.")
            .arg(displayName(path), QFileInfo(folder).fileName());
    const QString unknown = QStringLiteral("The file “%1” couldn’t be saved.").arg(displayName(path));

    const std::optional<QByteArray> bytes = WallpaperPng::encode(image);
    if (!bytes) return unknown;
    // Temporary file, then rename: a reader never sees a half-written picture
    // and a failed write leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return unknown + QLatin1Char(' ') + file.errorString();
    if (file.write(*bytes) != bytes->size()) {
        const QString reason = file.errorString();
        file.cancelWriting();  // the temporary file goes with `file`
        return unknown + QLatin1Char(' ') + reason;
    }
    if (!file.commit()) return unknown + QLatin1Char(' ') + file.errorString();
    return std::nullopt;
}

bool Wallpaper::tryWritePNG(const QImage& image, const QString& path) {
    // No error text means success, hence the negation; a null image counts as a failure before any
    // file is touched.
    return !image.isNull() && !writePNG(image, path);
}

void Wallpaper::cleanupFolder(const QSet<QString>& keep, int screenCount) {
    const QDir folder(wallpapersFolder());
    QSet<QString> kept;
    for (const QString& path : keep) kept.insert(QDir::cleanPath(path));

    // Direct children only; a link is a name like any other and is never
    // followed, folders are never entered.
    QStringList names;
    for (const QFileInfo& entry :
         folder.entryInfoList({QStringLiteral("wall-*")}, QDir::Files | QDir::System | QDir::Hidden, QDir::NoSort)) {
        // The name filter ignores case by default, so this check keeps a file such as "Wall-a.png"
        // out of the deletion list.
        if (entry.fileName().startsWith(QLatin1String("wall-"))) names.push_back(entry.fileName());
    }
    std::sort(names.begin(), names.end(), std::greater<>());  // newest first

    // The limit covers the whole folder, not each screen index: with 2 screens the first 8 names
    // stay, and from the ninth on only paths in the keep set survive.
    const int limit = 4 * std::max(1, screenCount);
    for (qsizetype i = limit; i < names.size(); ++i) {
        const QString path = QDir::cleanPath(folder.absoluteFilePath(names[i]));
        if (kept.contains(path)) continue;
        QFile::remove(path);
    }
}
