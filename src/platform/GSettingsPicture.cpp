#include "platform/GSettingsPicture.h"

#include "platform/GVariantText.h"
#include "platform/ProcessRunner.h"
#include "platform/SpannedPicture.h"

#include <QFile>
#include <QFileInfo>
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
    if (screens.empty() || pictures.empty()) return false;

    // What every screen should show: the new pictures over what the screens
    // show now, so a partial update keeps the other screens' pictures.
    std::vector<QString> wanted(screens.size());
    if (screens.size() > 1) {
        if (const std::optional<QString> shown = shownPicture(deadline)) {
            const std::vector<QString> previous = SpannedPicture::sources(*shown);
            for (size_t i = 0; i < wanted.size(); ++i)
                wanted[i] = previous.empty() ? *shown : (i < previous.size() ? previous[i] : QString());
        }
    }
    const bool complete = place(pictures, wanted);

    QString target;
    QString spannedFolder;
    if (screens.size() == 1) {
        target = wanted[0];
    } else {
        spannedFolder = session_.spannedFolder.isEmpty() ? QFileInfo(pictures.front().path).absolutePath()
                                                         : session_.spannedFolder;
        const std::optional<QString> spanned = SpannedPicture::write(wanted, screens, spannedFolder);
        if (!spanned) return false;
        target = *spanned;
    }
    if (target.isEmpty()) return false;

    const QString value = flavour_.fileUris ? QString::fromUtf8(QUrl::fromLocalFile(target).toEncoded()) : target;
    const QString style = screens.size() == 1 ? QStringLiteral("zoom") : QStringLiteral("spanned");
    bool written = write(optionsKey, GVariantText::quote(style), deadline);
    for (qsizetype k = 0; written && k < flavour_.pictureKeys.size(); ++k) {
        const QString& key = flavour_.pictureKeys[k];
        // Keys beyond the first are newer additions that older schemas lack.
        if (k > 0 && !hasKey(key, deadline)) continue;
        written = write(key, GVariantText::quote(value), deadline);
    }

    if (!spannedFolder.isEmpty()) {
        if (written)
            SpannedPicture::prune(spannedFolder, target);
        else
            QFile::remove(target);
    }
    return written && complete;
}

std::optional<QString> GSettingsPicture::current(int screenIndex, const ScreenInfo&, QDeadlineTimer deadline) {
    const std::optional<QString> shown = shownPicture(deadline);
    if (!shown) return std::nullopt;
    const std::vector<QString> parts = SpannedPicture::sources(*shown);
    if (parts.empty()) return shown;
    if (screenIndex >= 0 && size_t(screenIndex) < parts.size() && !parts[size_t(screenIndex)].isEmpty())
        return parts[size_t(screenIndex)];
    return shown;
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

bool GSettingsPicture::write(const QString& key, const QString& literal, QDeadlineTimer deadline) {
    return session_.runner->run(gsettings, {QStringLiteral("set"), flavour_.schema, key, literal}, deadline).succeeded();
}

bool GSettingsPicture::hasKey(const QString& key, QDeadlineTimer deadline) {
    if (!keys_) {
        const ProcessResult result = session_.runner->run(gsettings, {QStringLiteral("list-keys"), flavour_.schema}, deadline);
        if (!result.succeeded()) return false;
        keys_ = QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return keys_->contains(key);
}
