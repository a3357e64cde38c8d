#include "platform/FilePanels.h"

#include "platform/X11Session.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

namespace {

FilePanels* sharedOverride = nullptr;

const QString pngSuffix = QStringLiteral(".png");

// A save dialog that only ever accepts a ".png" file: the name is mended
// before the dialog's own checks run, so "replace the existing file?" asks
// about the file that will really be written.
class PngSaveDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.front()).isDir()) {
            const QString mended = FilePanels::pngPath(files.front());
            if (mended != files.front())
                selectFile(mended);
        }
        QFileDialog::accept();
    }
};

QString imageFilter() {
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns.push_back(QStringLiteral("*.") + QString::fromLatin1(suffix));
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QString startFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    return QDir(folder).exists() ? folder : QDir::homePath();
}

// Runs a dialog modally: Qt's own widgets, above others, on every workspace,
// centred on the first screen, active once shown. The dialog lives on the heap
// and is deleted only after its run, so a nested event loop never loses it.
std::optional<QString> run(QFileDialog* dialog) {
    QPointer<QFileDialog> panel(dialog);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setWindowModality(Qt::ApplicationModal);
    panel->setWindowFlag(Qt::WindowStaysOnTopHint);
    panel->winId();
    X11Session::setOnAllWorkspaces(panel->windowHandle());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), panel->sizeHint().expandedTo(QSize(720, 480)));
        frame.moveCenter(screen->availableGeometry().center());
        panel->setGeometry(frame);
    }
    QTimer::singleShot(0, panel, [panel] {
        if (!panel) return;
        panel->raise();
        panel->activateWindow();
    });
    const int result = panel->exec();
    std::optional<QString> chosen;
    if (panel) {
        if (result == QDialog::Accepted && !panel->selectedFiles().isEmpty())
            chosen = panel->selectedFiles().front();
        panel->hide();
        panel->deleteLater();
    }
    return chosen;
}

}  // namespace

FilePanels& FilePanels::shared() {
    if (sharedOverride) return *sharedOverride;
    static DialogFilePanels panels;
    return panels;
}

void FilePanels::setShared(FilePanels* panels) { sharedOverride = panels; }

QString FilePanels::pngPath(const QString& chosen) {
    return chosen.endsWith(pngSuffix, Qt::CaseInsensitive) ? chosen : chosen + pngSuffix;
}

std::optional<QString> DialogFilePanels::savePNG(const QString& suggestedName) {
    auto* dialog = new PngSaveDialog(nullptr, QStringLiteral("Export PNG"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("PNG image (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setDirectory(startFolder(QStandardPaths::PicturesLocation));
    dialog->selectFile(suggestedName);
    const std::optional<QString> chosen = run(dialog);
    return chosen ? std::optional<QString>(pngPath(*chosen)) : std::nullopt;
}

std::optional<QString> DialogFilePanels::openImage() {
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("Choose a Photo"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageFilter());
    dialog->setDirectory(startFolder(QStandardPaths::PicturesLocation));
    return run(dialog);
}
