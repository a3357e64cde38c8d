/*
 * Builds one picture out of the screens' separate ones and keeps it as a PNG that remembers its
 * sources. write() composes the canvas, stores the source paths as JSON in a PNG text entry and
 * saves under an unused name; sources() reads that entry back. Both rely on the file name prefix
 * and the text key staying the same, and prune() finds old images by that prefix too.
 */
#include "platform/SpannedPicture.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSaveFile>

namespace SpannedPicture {
namespace {
const QString sourcesKey = QStringLiteral("Tobrenvalt-Screens");
const QString prefix = QStringLiteral("span-");

QRect boundingPixelRect(const std::vector<ScreenInfo>& screens) {
    QRect bounds;
    for (const ScreenInfo& screen : screens) bounds |= pixelRect(screen);
    return bounds;
}

// The name carries the time in milliseconds, padded to 14 digits so that names sort by age. If it
// is taken, "-1", "-2" and so on are tried until one is free.
QString freshName(const QString& folder) {
    const QString stamp = QStringLiteral("%1").arg(QDateTime::currentMSecsSinceEpoch(), 14, 10, QLatin1Char('0'));
    QString name = prefix + stamp + QStringLiteral(".png");
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = prefix + stamp + QStringLiteral("-%1.png").arg(n);
    return QDir(folder).filePath(name);
}
}  // namespace

// A 1280x720 screen at scale 1.5 placed at (2560, 0) becomes 1920x1080, still at (2560, 0).
QRect pixelRect(const ScreenInfo& screen) { return {screen.geometry.topLeft(), screen.pixelSize()}; }

QImage loadFitted(const QString& path, QSize size) {
    if (path.isEmpty() || size.isEmpty()) return {};
    // Another program's picture may be anything: never block on a FIFO.
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file) return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // Asks for the covering size before decoding, so a large picture need not be held at full
    // size. For a 1920x1080 target, 4000x3000 is read as 1920x1440, and the crop below then takes
    // 180 rows off the top and bottom.
    if (natural.isValid()) reader.setScaledSize(natural.scaled(size, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    if (image.isNull()) return {};
    // The reader reports its size before any rotation stored in the picture is applied, so a
    // turned one can come out too small: 1920x1440 becomes 1440x1920, is scaled here to 1920x2560
    // and then cropped. Formats that report no size up front are also fitted here if they are too
    // small.
    if (image.size() != size && !(image.width() >= size.width() && image.height() >= size.height()))
        image = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (image.size() != size) {
        const QRect crop(QPoint((image.width() - size.width()) / 2, (image.height() - size.height()) / 2), size);
        image = image.copy(crop);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage compose(const std::vector<QString>& pictures, const std::vector<ScreenInfo>& screens) {
    const QRect bounds = boundingPixelRect(screens);
    if (bounds.isEmpty()) return {};
    QImage canvas(bounds.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    for (size_t i = 0; i < screens.size() && i < pictures.size(); ++i) {
        // Screens left of or above the origin have negative coordinates. Subtracting the box's
        // corner moves them onto the canvas: with the leftmost screen at x = -1920, that screen is
        // painted at 0.
        const QRect target = pixelRect(screens[i]).translated(-bounds.topLeft());
        const QImage picture = loadFitted(pictures[i], target.size());
        if (!picture.isNull()) painter.drawImage(target.topLeft(), picture);
    }
    return canvas;
}

std::optional<QString> write(const std::vector<QString>& pictures, const std::vector<ScreenInfo>& screens,
                             const QString& folder) {
    const QImage image = compose(pictures, screens);
    if (image.isNull() || !QDir().mkpath(folder)) return std::nullopt;

    QJsonArray recorded;
    // One entry per screen, empty where no picture was given, so that an index in sources() is
    // still a screen index.
    for (size_t i = 0; i < screens.size(); ++i) recorded.append(i < pictures.size() ? pictures[i] : QString());
    const QString path = freshName(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&file, "png");
    writer.setText(sourcesKey, QString::fromUtf8(QJsonDocument(recorded).toJson(QJsonDocument::Compact)));
    // Returning before a successful commit leaves no file under the final name, because QSaveFile
    // writes to a temporary until then.
    if (!writer.write(image) || !file.commit()) return std::nullopt;
    return path;
}

std::vector<QString> sources(const QString& spannedPath) {
    if (!QFileInfo(spannedPath).fileName().startsWith(prefix)) return {};
    const std::unique_ptr<QFile> file = RegularFile::open(spannedPath);
    if (!file) return {};
    QImageReader reader(file.get());
    // A PNG without the entry gives empty text, which parses to an empty array and so to an empty
    // result.
    const QJsonArray recorded = QJsonDocument::fromJson(reader.text(sourcesKey).toUtf8()).array();
    std::vector<QString> result;
    for (const QJsonValue& entry : recorded) result.push_back(entry.toString());
    return result;
}

void prune(const QString& folder, const QString& keep) {
    const QDir dir(folder);
    // Paths are compared as absolute text without resolving links, so `keep` has to name the file
    // through the same folder path as `folder`.
    const QString kept = QFileInfo(keep).absoluteFilePath();
    const QStringList names = dir.entryList({prefix + QStringLiteral("*.png")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : names) {
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || !info.isFile() || info.absoluteFilePath() == kept) continue;
        QFile::remove(info.absoluteFilePath());
    }
}

}  // namespace SpannedPicture
