#include "render/PhotoLoader.h"

#include "platform/RegularFile.h"

#include <QImageReader>

#include <algorithm>

QImage PhotoLoader::load(const QString& path, int maxSide) {
    // Never a FIFO or device: the decoder would wait on it with the main thread.
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file) return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // The header's size is checked before any pixel is decoded, so a small file
    // that claims a huge picture costs nothing.
    if (!stored.isValid() || stored.isEmpty() || qint64(stored.width()) * stored.height() > maxSourcePixels)
        return {};
    const int larger = std::max(stored.width(), stored.height());
    if (larger > maxSide) {
        const double factor = double(maxSide) / larger;
        reader.setScaledSize(QSize(std::max(1, int(stored.width() * factor)), std::max(1, int(stored.height() * factor))));
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Decoders that cannot scale while decoding leave it to us.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGBA8888);
}
