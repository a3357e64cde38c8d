#include "render/Wallpaper.h"

#include "model/PhotoPalette.h"
#include "model/Store.h"
#include "platform/Alerts.h"
#include "platform/AppPresence.h"
#include "platform/FilePanels.h"
#include "platform/RegularFile.h"
#include "render/PhotoLoader.h"
#include "render/Renderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>
#include <QUuid>

#include <cmath>

namespace {

const QString exportFailed = QStringLiteral("Could not save that PNG");
const QString photoFailed = QStringLiteral("Could not use that photo");

// Export writes run here, off the main thread.
QThreadPool& exportPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

void showAlert(const QString& message, const QString& informative) {
    Alert alert;
    alert.message = message;
    alert.informative = informative;
    alert.style = Alert::Style::warning;
    runModalAlert(alert);
}

// Save and open panels come up over a program that normally has no taskbar
// entry: the edge panel steps aside and the program turns regular while the
// panel runs; afterwards the earlier policy and the edge panel come back.
template <class Run>
void bracketPanel(Run&& runPanel) {
    Wallpaper::PanelHooks& hooks = Wallpaper::panelHooks();
    AppPresence& presence = AppPresence::shared();
    const bool wasRegular = presence.isRegular();
    if (hooks.orderPanelOut) hooks.orderPanelOut();
    presence.setPolicy(AppPresence::Policy::regular);
    runPanel();
    if (!wasRegular) presence.setPolicy(AppPresence::Policy::accessory);
    if (hooks.restoreAfterModal) hooks.restoreAfterModal(wasRegular);
}

// The path as the store would hold it, for comparing with stored paths.
QString clean(const QString& path) { return QDir::cleanPath(path); }

// Removes one entry of a folder of ours without ever following a link out of
// it: a link (to a file or a folder) goes itself, a real folder goes with its
// contents (Qt removes links inside it as links).
void removeEntry(const QFileInfo& entry) {
    if (entry.isSymLink() || !entry.isDir())
        QFile::remove(entry.absoluteFilePath());
    else
        QDir(entry.absoluteFilePath()).removeRecursively();
}

// Whether a picture can be decoded from the file: its header names a sane
// size and a small version of it decodes. Leaves the file at its start.
bool holdsPicture(QFile& file) {
    bool decoded = false;
    {
        QImageReader reader(&file);
        const QSize size = reader.size();
        if (size.isValid() && !size.isEmpty() && qint64(size.width()) * size.height() <= PhotoLoader::maxSourcePixels) {
            reader.setScaledSize(size.scaled(64, 64, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
            decoded = !reader.read().isNull();
        }
    }
    return file.seek(0) && decoded;
}

// The permissions a photo's folder and file get: those of the Photos folder
// (without execute bits for the file), never the source's, which could let
// others read a copy of a private file.
QFile::Permissions privateTo(const QString& photos) {
    const QFile::Permissions folder = QFileInfo(photos).permissions() &
                                      (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                       QFile::ExeOther);
    return folder ? folder : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
}

// Copies the open file to `destination` through a temporary file and a
// rename; the copy gets `permissions` without execute bits. The error text,
// or nothing on success.
std::optional<QString> copyInto(QFile& source, const QString& destination, QFile::Permissions permissions) {
    QSaveFile copy(destination);
    if (!copy.open(QIODevice::WriteOnly)) return copy.errorString();
    copy.setPermissions(permissions & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    char chunk[256 * 1024];
    for (;;) {
        const qint64 count = source.read(chunk, sizeof chunk);
        if (count < 0) return source.errorString();
        if (count == 0) break;
        if (copy.write(chunk, count) != count) return copy.errorString();
    }
    if (!copy.commit()) return copy.errorString();
    return std::nullopt;
}

void runExportPanel(const Look& look, int width, int height) {
    const std::optional<QString> path = FilePanels::shared().savePNG(Wallpaper::exportFileName(look, width, height));
    if (!path || path->isEmpty()) return;

    const QImage image =
        Renderer::renderImages({look}, width, height, 0, true, std::nullopt, Wallpaper::referenceWidth, 1).front();
    if (image.isNull()) {
        showAlert(exportFailed, QStringLiteral("The %1x%2 image could not be rendered. Try a smaller size.")
                                    .arg(width)
                                    .arg(height));
        return;
    }
    // Encoding a large picture takes a moment: it runs off the main thread,
    // which hears back only to show a failure.
    QPointer<QCoreApplication> app(QCoreApplication::instance());
    const QString target = *path;
    exportPool().start([image, target, app] {
        const std::optional<QString> error = Wallpaper::writePNG(image, target);
        if (!error || !app) return;
        QMetaObject::invokeMethod(
            app.data(), [message = *error] { showAlert(exportFailed, message); }, Qt::QueuedConnection);
    });
}

void runPhotoPanel() {
    if (const std::optional<QString> path = FilePanels::shared().openImage())
        Wallpaper::importPhoto(QUrl::fromLocalFile(*path));
}

void runPhotoColoursPanel(const std::function<void(std::vector<Rgb>)>& done) {
    if (const std::optional<QString> path = FilePanels::shared().openImage()) {
        if (done) done(extractPalette(*path, 5));
    }
}

}  // namespace

Wallpaper::PanelHooks& Wallpaper::panelHooks() {
    static PanelHooks hooks;
    return hooks;
}

QString Wallpaper::exportFileName(const Look& look, int width, int height) {
    return QStringLiteral("Tobrenvalt %1 %2x%3.png").arg(Patterns::name(look.pattern)).arg(width).arg(height);
}

void Wallpaper::exportLook(double width, double height) {
    const Look look = Renderer::store().look();
    const int w = int(std::lround(width));
    const int h = int(std::lround(height));
    bracketPanel([&] { runExportPanel(look, w, h); });
}

void Wallpaper::waitForExports() { exportPool().waitForDone(); }

void Wallpaper::choosePhoto() {
    Scheduler::shared().after(0, [] { bracketPanel([] { runPhotoPanel(); }); });
}

void Wallpaper::pickPhotoColours(std::function<void(std::vector<Rgb>)> done) {
    Scheduler::shared().after(0, [done = std::move(done)] { bracketPanel([&] { runPhotoColoursPanel(done); }); });
}

void Wallpaper::importPhoto(const QUrl& url) {
    if (!url.isLocalFile()) return;
    const QString source = url.toLocalFile();
    const QFileInfo sourceInfo(source);
    const QString name = sourceInfo.fileName();

    const QString photos = photosFolder();
    QDir().mkpath(photos);
    const QString folder = QDir(photos).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString destination = QDir(folder).filePath(name);

    // One open file is checked and copied, so what is copied is what was
    // checked: a regular file (never a FIFO or device) holding a picture.
    QString failure;
    QString reason;
    std::unique_ptr<QFile> file;
    bool madeFolder = false;
    if (!sourceInfo.isFile())
        failure = QStringLiteral("“%1” is not a file that can be used as a photo.").arg(name);
    else if (!sourceInfo.isReadable())
        failure = QStringLiteral("The file “%1” couldn’t be opened because you don’t have permission to view it.").arg(name);
    else if (!(file = RegularFile::open(source, &reason)))
        failure = QStringLiteral("“%1” couldn’t be opened. %2").arg(name, reason);
    else if (!holdsPicture(*file))
        failure = QStringLiteral("“%1” is not a picture that can be opened.").arg(name);
    else if (!(madeFolder = QDir().mkdir(folder, privateTo(photos))))
        failure = QStringLiteral("The folder for “%1” couldn’t be made in “%2”.").arg(name, QDir::toNativeSeparators(photos));
    else if (const std::optional<QString> error = copyInto(*file, destination, privateTo(photos)))
        failure = QStringLiteral("“%1” couldn’t be copied. %2").arg(name, *error);
    if (!failure.isEmpty()) {
        if (madeFolder) QDir(folder).removeRecursively();  // only the folder just made
        showAlert(photoFailed, failure);
        return;
    }

    Store& store = Renderer::store();
    Look look = store.look();
    look.pattern = Pattern::image;
    look.imagePath = destination;
    store.commitLook(look);
    prunePhotos(store.referencedImagePaths());
}

void Wallpaper::prunePhotos(const QSet<QString>& pathsInUse) {
    QSet<QString> inUse;
    for (const QString& path : pathsInUse) inUse.insert(clean(path));
    const QDir folder(photosFolder());
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString path = clean(folder.absoluteFilePath(entry.fileName()));
        const QString prefix = path + QLatin1Char('/');
        bool used = false;
        for (const QString& p : inUse)
            if (p == path || p.startsWith(prefix)) { used = true; break; }
        if (!used) removeEntry(entry);
    }
}
