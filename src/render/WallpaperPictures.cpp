#include "render/Wallpaper.h"

#include "model/Store.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/DesktopPicture.h"
#include "platform/Screens.h"
#include "render/WallpaperWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString latestPicturesKey = QStringLiteral("latestPictures");

// Whether `path` lies inside `folder`, both cleaned the same way.
bool isInside(const QString& path, const QString& folder) {
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

}  // namespace

void Wallpaper::setStill(const Look& look, bool sync, StillCompletion completion) {
    const std::vector<ScreenInfo> screens = Screens::list();
    if (screens.empty()) {
        pendingStatic_ = true;
        return;
    }
    pendingStatic_ = false;
    const QString folder = wallpapersFolder();
    QDir().mkpath(folder);  // a folder that cannot be made shows as failed writes

    const QString requestStamp = stamp(Clock::shared().wallNow().toMSecsSinceEpoch());
    pictured_.clear();
    for (const ScreenInfo& screen : screens) pictured_.push_back(screen.geometry);
    const int64_t requestGeneration = ++generation_;

    WallpaperWriter::Batch batch;
    batch.images = renderStills(look);
    for (int i = 0; i < int(screens.size()); ++i)
        batch.paths.push_back(QDir(folder).filePath(pictureName(requestStamp, i)));

    if (sync) {
        const std::vector<bool> written = WallpaperWriter::writeAll(batch);
        // At quit and before sleep the desktop may take a little longer to answer.
        if (applyPictures(requestGeneration, batch.paths, written, DesktopPicture::flushWaitMs) && completion)
            completion(batch.images);
        return;
    }
    QPointer<QObject> guard(guard_.get());
    const std::vector<QString> paths = batch.paths;
    const std::vector<QImage> images = batch.images;
    writeQueue_->write(std::move(batch), guard_.get(),
                       [this, guard, requestGeneration, paths, images, completion](std::vector<bool> written) {
                           if (!guard) return;
                           if (applyPictures(requestGeneration, paths, written, DesktopPicture::briefWaitMs) && completion)
                               completion(images);
                       });
}

bool Wallpaper::applyPictures(int64_t requestGeneration, const std::vector<QString>& paths,
                              const std::vector<bool>& written, int waitMs) {
    if (requestGeneration != generation_) return false;  // a newer request began meanwhile
    const std::vector<ScreenInfo> screens = Screens::list();
    Defaults& defaults = store().defaults();
    QStringList latest = defaults.stringListValue(latestPicturesKey).value_or(QStringList());

    std::vector<ScreenPicture> toSet;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i >= screens.size() || i >= written.size() || !written[i]) continue;
        toSet.push_back({int(i), paths[i]});
        // Entries before i that were never written stay empty: an empty path
        // names no file, so reassertPictures never uses it.
        while (latest.size() <= qsizetype(i)) latest.push_back(QString());
        latest[qsizetype(i)] = paths[i];
    }
    if (!toSet.empty()) pictures_->set(toSet, screens, QDeadlineTimer(waitMs));  // a failure is retried by reassertPictures

    while (latest.size() > qsizetype(screens.size())) latest.removeLast();
    defaults.set(latestPicturesKey, latest);

    QSet<QString> keep;
    for (const QString& path : defaults.stringListValue(latestPicturesKey).value_or(QStringList()))
        if (!path.isEmpty()) keep.insert(path);
    cleanupFolder(keep, int(screens.size()));
    return true;
}

void Wallpaper::reassertPictures() { reassert(Reassert::missing); }

void Wallpaper::reassert(Reassert which) {
    if (!store().desktop()) return;
    const QString folder = wallpapersFolder();
    const std::optional<QStringList> stored = store().defaults().stringListValue(latestPicturesKey);
    if (!stored) return;
    const std::vector<ScreenInfo> screens = Screens::list();
    // One wait for the whole check, however many screens ask a hung desktop.
    const QDeadlineTimer deadline(DesktopPicture::briefWaitMs);

    std::vector<ScreenPicture> toSet;
    for (size_t i = 0; i < screens.size() && qsizetype(i) < stored->size(); ++i) {
        const QString& latest = stored->at(qsizetype(i));
        if (latest.isEmpty()) continue;
        const std::optional<QString> current =
            which == Reassert::all ? std::nullopt : pictures_->current(int(i), screens[i], deadline);
        if (current) {
            // A picture chosen elsewhere (a file outside our folder, or
            // something that is not a file at all) is respected.
            if (!isInside(*current, folder)) continue;
            if (which == Reassert::missing && QDir::cleanPath(*current) == QDir::cleanPath(latest)) continue;
        }
        if (!QFileInfo(latest).isFile()) continue;
        toSet.push_back({int(i), latest});
    }
    if (!toSet.empty()) pictures_->set(toSet, screens, deadline);
}
