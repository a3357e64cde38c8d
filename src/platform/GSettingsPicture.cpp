/*
 * Sets and reads the desktop picture through the gsettings program, for desktops that keep one
 * picture for all screens. A flavour supplies the schema, the keys and whether values are file
 * URIs, so one class serves three desktops. set composes the image with wholePicture, writes the
 * option and then the keys, and finishes with settle; current reads the first key back and narrows
 * it with partShown. One deadline is passed along through all program runs of a call.
 */
#include "platform/GSettingsPicture.h"

#include "platform/GVariantText.h"
#include "platform/ProcessRunner.h"

#include <QUrl>

namespace {
const QString gsettings = QStringLiteral("gsettings");
const QString optionsKey = QStringLiteral("picture-options");
}  // namespace

GSettingsFlavour GSettingsFlavour::gnome() {
    return {QStringLiteral("gnome"), QStringLiteral("org.gnome.desktop.background"),
            {QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark")}, true};
}

GSettingsFlavour GSettingsFlavour::cinnamon() {
    return {QStringLiteral("cinnamon"), QStringLiteral("org.cinnamon.desktop.background"),
            {QStringLiteral("picture-uri")}, true};
}

GSettingsFlavour GSettingsFlavour::mate() {
    return {QStringLiteral("mate"), QStringLiteral("org.mate.background"), {QStringLiteral("picture-filename")}, false};
}

GSettingsPicture::GSettingsPicture(GSettingsFlavour flavour, DesktopSession session)
    : flavour_(std::move(flavour)), session_(std::move(session)) {
    if (!session_.runner) session_.runner = std::make_shared<QProcessRunner>(session_.environment);
}

bool GSettingsPicture::set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                           QDeadlineTimer deadline) {
    if (pictures.empty()) return false;
    // On one screen there is nothing else to preserve, so the extra program run is saved.
    const std::optional<QString> shown = screens.size() > 1 ? shownPicture(deadline) : std::nullopt;
    const WholePicture whole = wholePicture(pictures, screens, shown, session_.spannedFolder);
    if (whole.path.isEmpty()) return false;

    const QString value = flavour_.fileUris ? QString::fromUtf8(QUrl::fromLocalFile(whole.path).toEncoded()) : whole.path;
    const QString style = screens.size() == 1 ? QStringLiteral("zoom") : QStringLiteral("spanned");
    // A failed write here also keeps the loop from starting, so no picture key is touched.
    bool written = write(optionsKey, GVariantText::quote(style), deadline);
    for (qsizetype k = 0; written && k < flavour_.pictureKeys.size(); ++k) {
        const QString& key = flavour_.pictureKeys[k];
        // Keys beyond the first are newer additions that older schemas lack.
        if (k > 0 && !hasKey(key, deadline)) continue;
        written = write(key, GVariantText::quote(value), deadline);
    }
    settle(whole, written);
    // A picture that named no listed screen makes this false even though the others were set.
    return written && whole.complete;
}

std::optional<QString> GSettingsPicture::current(int screenIndex, const ScreenInfo&, QDeadlineTimer deadline) {
    return partShown(screenIndex, shownPicture(deadline));
}

std::optional<QString> GSettingsPicture::shownPicture(QDeadlineTimer deadline) {
    const ProcessResult result =
        session_.runner->run(gsettings, {QStringLiteral("get"), flavour_.schema, flavour_.pictureKeys.front()}, deadline);
    if (!result.succeeded()) return std::nullopt;
    const std::optional<QString> value = GVariantText::parseString(result.output);
    if (!value || value->isEmpty()) return std::nullopt;
    if (!flavour_.fileUris) return value;
    const QUrl url(*value);
    // Another kind of URI is returned as it stands: it is no file of ours.
    return url.isLocalFile() ? url.toLocalFile() : *value;
}

// The value must already be GVariant text, quoted by the caller.
bool GSettingsPicture::write(const QString& key, const QString& literal, QDeadlineTimer deadline) {
    return session_.runner->run(gsettings, {QStringLiteral("set"), flavour_.schema, key, literal}, deadline).succeeded();
}

bool GSettingsPicture::hasKey(const QString& key, QDeadlineTimer deadline) {
    // The key list is kept only after a successful run, so after a failure the next call asks
    // again.
    if (!keys_) {
        const ProcessResult result = session_.runner->run(gsettings, {QStringLiteral("list-keys"), flavour_.schema}, deadline);
        if (!result.succeeded()) return false;
        keys_ = QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return keys_->contains(key);
}
