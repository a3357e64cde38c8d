#include "editor/PhotoDrop.h"

#include "render/PhotoLoader.h"

#include <QFileInfo>
#include <QMimeData>

namespace {

// Decoding to this size proves the file is a picture without holding a
// full-size copy of it.
constexpr int probeSide = 64;

}  // namespace

namespace PhotoDrop {

bool isImportablePhoto(const QUrl& url) {
    if (!url.isValid() || !url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    // isFile() is true only for regular files (through links): folders,
    // pipes, sockets and devices are never opened.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return !PhotoLoader::load(path, probeSide).isNull();
}

std::optional<QUrl> photoToImport(const QMimeData& data) {
    if (!data.hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !isImportablePhoto(urls.front()))
        return std::nullopt;
    return urls.front();
}

}  // namespace PhotoDrop
