#include "platform/PcmanfmPicture.h"

#include "platform/ProcessRunner.h"

#include <QDir>

PcmanfmPicture::Flavour PcmanfmPicture::Flavour::lxde() {
    // pcmanfm's "stretch" fills each monitor with the whole image; "screen"
    // stretches it over the whole X screen, so each monitor shows its part.
    return {QStringLiteral("lxde"), QStringLiteral("pcmanfm"), QStringLiteral("crop"), QStringLiteral("screen")};
}

PcmanfmPicture::Flavour PcmanfmPicture::Flavour::lxqt() {
    // pcmanfm-qt's desktop window covers all screens; "stretch" fills it. On
    // one screen too: the picture has the screen's size, so nothing is
    // distorted, and pcmanfm-qt 1.2 takes "zoom" as no wallpaper at all.
    return {QStringLiteral("lxqt"), QStringLiteral("pcmanfm-qt"), QStringLiteral("stretch"), QStringLiteral("stretch")};
}

PcmanfmPicture::PcmanfmPicture(Flavour flavour, DesktopSession session)
    : flavour_(std::move(flavour)), session_(std::move(session)) {
    if (!session_.runner) session_.runner = std::make_shared<QProcessRunner>(session_.environment);
}

bool PcmanfmPicture::acceptable(const QString& path) {
    if (!QDir::isAbsolutePath(path)) return false;
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

bool PcmanfmPicture::set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                         QDeadlineTimer deadline) {
    const WholePicture whole = wholePicture(pictures, screens, shown_, session_.spannedFolder);
    if (whole.path.isEmpty()) return false;

    const QString mode = screens.size() == 1 ? flavour_.oneScreen : flavour_.spanned;
    // One argument each, through no shell: the path reaches the program as it is.
    const bool accepted =
        acceptable(whole.path) &&
        session_.runner
            ->run(flavour_.program,
                  {QStringLiteral("--set-wallpaper=") + whole.path, QStringLiteral("--wallpaper-mode=") + mode}, deadline)
            .succeeded();
    settle(whole, accepted);
    if (accepted) shown_ = whole.path;
    return accepted && whole.complete;
}

std::optional<QString> PcmanfmPicture::current(int screenIndex, const ScreenInfo&, QDeadlineTimer) {
    return partShown(screenIndex, shown_);
}
