/*
 * Chooses the backend that sets desktop pictures on the running desktop, and holds the helpers for
 * backends that can show only one image across all screens. forDesktop tries the desktop tokens,
 * then SWAYSOCK, then the owners of desktop windows, with the X11 root pixmap as the last resort.
 * A single-image backend calls wholePicture to merge the new pictures with what is shown, hands
 * the resulting path to the desktop, and then reports the outcome to settle, which cleans up the
 * spanned files. partShown goes the other way, from the shown image back to one screen's picture.
 */
#include "platform/DesktopPicture.h"

#include "platform/GSettingsPicture.h"
#include "platform/PcmanfmPicture.h"
#include "platform/PlasmaPicture.h"
#include "platform/ProcessRunner.h"
#include "platform/RootPixmapPicture.h"
#include "platform/SpannedPicture.h"
#include "platform/SwayPicture.h"
#include "platform/X11Windows.h"
#include "platform/XfcePicture.h"

#include <QFile>
#include <QFileInfo>

namespace {
enum class Desktop { gnome, cinnamon, mate, kde, xfce, lxde, lxqt, sway, none };

// Whole tokens are compared, not prefixes: "ubuntu" is unknown, and in "ubuntu:GNOME" the second
// token decides.
Desktop desktopOfToken(const QString& token) {
    static const std::pair<const char*, Desktop> known[] = {
        {"gnome", Desktop::gnome},       {"unity", Desktop::gnome},       {"budgie", Desktop::gnome},
        {"x-cinnamon", Desktop::cinnamon}, {"cinnamon", Desktop::cinnamon}, {"mate", Desktop::mate},
        {"kde", Desktop::kde},           {"xfce", Desktop::xfce},         {"sway", Desktop::sway},
        {"lxde", Desktop::lxde},         {"lxqt", Desktop::lxqt},
    };
    for (const auto& [name, desktop] : known)
        if (token.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return desktop;
    return Desktop::none;
}
// The desktop whose own program draws a desktop window by this name (a
// WM_CLASS part or a process name).
Desktop desktopOfProgram(const QString& name) {
    static const std::pair<const char*, Desktop> known[] = {
        {"xfdesktop", Desktop::xfce},       {"pcmanfm", Desktop::lxde},        {"pcmanfm-qt", Desktop::lxqt},
        {"caja", Desktop::mate},            {"nemo-desktop", Desktop::cinnamon},
        // The GNOME desktop-icons programs (the extension's own process under
        // its application ids, and the old file manager's desktop).
        {"ding", Desktop::gnome},           {"com.rastersoft.ding", Desktop::gnome},
        {"com.desktop.ding", Desktop::gnome}, {"gjs", Desktop::gnome},     {"nautilus", Desktop::gnome},
    };
    for (const auto& [program, desktop] : known)
        if (name.compare(QLatin1String(program), Qt::CaseInsensitive) == 0) return desktop;
    return Desktop::none;
}

// When the session names no desktop (a window manager started by hand): the
// desktop of the first known program that shows a desktop window.
Desktop desktopOfWindows(const QProcessEnvironment& environment) {
    for (const X11Windows::DesktopWindowOwner& owner :
         X11Windows::foreignDesktopOwners(environment.value(QStringLiteral("DISPLAY"))))
        for (const QString& name : owner.names)
            if (const Desktop desktop = desktopOfProgram(name); desktop != Desktop::none) return desktop;
    return Desktop::none;
}

}  // namespace

std::unique_ptr<DesktopPicture> DesktopPicture::forDesktop(const QString& xdgCurrentDesktop, DesktopSession session) {
    // This comes before the session is moved into a backend, so each one receives a runner.
    if (!session.runner) session.runner = std::make_shared<QProcessRunner>(session.environment);

    Desktop desktop = Desktop::none;
    for (const QString& token : xdgCurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        desktop = desktopOfToken(token.trimmed());
        if (desktop != Desktop::none) break;
    }
    if (desktop == Desktop::none && !session.environment.value(QStringLiteral("SWAYSOCK")).isEmpty())
        desktop = Desktop::sway;
    if (desktop == Desktop::none) desktop = desktopOfWindows(session.environment);

    switch (desktop) {
    case Desktop::gnome: return std::make_unique<GSettingsPicture>(GSettingsFlavour::gnome(), std::move(session));
    case Desktop::cinnamon: return std::make_unique<GSettingsPicture>(GSettingsFlavour::cinnamon(), std::move(session));
    case Desktop::mate: return std::make_unique<GSettingsPicture>(GSettingsFlavour::mate(), std::move(session));
    case Desktop::kde: return std::make_unique<PlasmaPicture>(std::move(session));
    case Desktop::xfce: return std::make_unique<XfcePicture>(std::move(session));
    case Desktop::lxde: return std::make_unique<PcmanfmPicture>(PcmanfmPicture::Flavour::lxde(), std::move(session));
    case Desktop::lxqt: return std::make_unique<PcmanfmPicture>(PcmanfmPicture::Flavour::lxqt(), std::move(session));
    case Desktop::sway: return std::make_unique<SwayPicture>(std::move(session));
    case Desktop::none: break;
    }
    return std::make_unique<RootPixmapPicture>(std::move(session));
}

bool DesktopPicture::place(const std::vector<ScreenPicture>& pictures, std::vector<QString>& wanted) {
    bool complete = true;
    for (const ScreenPicture& picture : pictures) {
        // The sign is tested first, since -1 cast to size_t would be a huge index. A picture
        // without a screen is skipped while the others are still placed; of two for one screen the
        // later wins.
        if (picture.screenIndex < 0 || size_t(picture.screenIndex) >= wanted.size()) {
            complete = false;
            continue;
        }
        wanted[size_t(picture.screenIndex)] = picture.path;
    }
    return complete;
}

DesktopPicture::WholePicture DesktopPicture::wholePicture(const std::vector<ScreenPicture>& pictures,
                                                          const std::vector<ScreenInfo>& screens,
                                                          const std::optional<QString>& shown,
                                                          const QString& spannedFolder) {
    WholePicture whole;
    // An empty path is the signal for nothing to show; complete stays true here, so callers have
    // to test the path.
    if (screens.empty() || pictures.empty()) return whole;

    std::vector<QString> wanted(screens.size());
    if (screens.size() > 1 && shown) {
        const std::vector<QString> previous = SpannedPicture::sources(*shown);
        // With three screens and a spanned image made from a and b, the list starts as a, b and
        // empty; with a plain photo p it starts as p, p, p. A new picture n for screen 1 then
        // gives a, n, empty or p, n, p.
        for (size_t i = 0; i < wanted.size(); ++i)
            wanted[i] = previous.empty() ? *shown : (i < previous.size() ? previous[i] : QString());
    }
    whole.complete = place(pictures, wanted);

    if (screens.size() == 1) {
        whole.path = wanted[0];
        return whole;
    }
    const QString folder = spannedFolder.isEmpty() ? QFileInfo(pictures.front().path).absolutePath() : spannedFolder;
    // If writing fails, path and spannedFolder both stay empty, so the caller sees nothing to show
    // and settle leaves the disk alone.
    if (const std::optional<QString> spanned = SpannedPicture::write(wanted, screens, folder)) {
        whole.path = *spanned;
        whole.spannedFolder = folder;
    }
    return whole;
}

void DesktopPicture::settle(const WholePicture& picture, bool accepted) {
    // An empty folder means the path is the picture the caller passed in, not a composed image, so
    // it must not be deleted.
    if (picture.spannedFolder.isEmpty()) return;
    // Older images go only after acceptance, because until then the desktop may still be showing
    // one of them.
    if (accepted)
        SpannedPicture::prune(picture.spannedFolder, picture.path);
    else
        QFile::remove(picture.path);
}

std::optional<QString> DesktopPicture::partShown(int screenIndex, const std::optional<QString>& shown) {
    if (!shown) return std::nullopt;
    const std::vector<QString> parts = SpannedPicture::sources(*shown);
    // An index outside the parts, or an empty part, falls back to the whole image.
    if (screenIndex >= 0 && size_t(screenIndex) < parts.size() && !parts[size_t(screenIndex)].isEmpty())
        return parts[size_t(screenIndex)];
    return shown;
}

std::unique_ptr<DesktopPicture> DesktopPicture::forSession(const QString& spannedFolder) {
    DesktopSession session;
    session.spannedFolder = spannedFolder;
    return forDesktop(session.environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")), std::move(session));
}
