#include "platform/WaylandSession.h"

#include "platform/X11Windows.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

bool isWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

namespace SessionCompositor {

namespace {

bool contains(const QString& text, const char* part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); }

// The window manager XWayland's root names: the compositor's own X11 part.
Family familyOfWindowManager(const QString& name) {
    if (name.isEmpty()) return Family::unknown;
    if (contains(name, "mutter") || contains(name, "gnome shell")) return Family::mutter;
    if (contains(name, "kwin")) return Family::kwin;
    if (contains(name, "wlroots")) return Family::wlroots;
    if (contains(name, "weston")) return Family::weston;
    return Family::unknown;
}

Family familyOfDesktop(const QString& currentDesktop) {
    for (const QString& raw : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString token = raw.trimmed();
        auto is = [&](const char* name) { return token.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("GNOME") || is("GNOME-Classic") || is("GNOME-Flashback")) return Family::mutter;
        if (is("KDE")) return Family::kwin;
        if (is("sway") || is("Hyprland") || is("Wayfire") || is("labwc") || is("river") || is("wlroots"))
            return Family::wlroots;
        if (is("weston")) return Family::weston;
    }
    return Family::unknown;
}

}  // namespace

Family familyOf(const Signs& signs) {
    if (!signs.wayland) return Family::x11;
    // The window manager's own name beats the desktop's: a session may name
    // GNOME beside a compositor of another kind (Budgie:GNOME on labwc).
    if (const Family byName = familyOfWindowManager(signs.windowManager); byName != Family::unknown) return byName;
    if (signs.swaySocket || signs.hyprland) return Family::wlroots;
    return familyOfDesktop(signs.currentDesktop);
}

Rules rulesFor(const Signs& signs) {
    switch (familyOf(signs)) {
    case Family::x11: return {true, true};
    case Family::mutter: return {true, true};
    // Plasma's own desktop window would be covered; its picture carries the look.
    case Family::kwin: return {false, true};
    // These tile, float or decorate both kinds of window like applications,
    // and so would an unmeasured compositor as far as we know.
    case Family::wlroots:
    case Family::weston:
    case Family::unknown: return {false, false};
    }
    return {false, false};
}

Signs read(const QProcessEnvironment& environment) {
    Signs signs;
    signs.wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                    environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
    signs.currentDesktop = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    signs.swaySocket = !environment.value(QStringLiteral("SWAYSOCK")).isEmpty();
    signs.hyprland = !environment.value(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE")).isEmpty();
    if (signs.wayland) signs.windowManager = X11Windows::windowManagerName();
    return signs;
}

Rules current() { return rulesFor(read()); }

}  // namespace SessionCompositor
