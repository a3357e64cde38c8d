/*
 * Gives the rest of the program one list of screens, taken from a replaceable provider. The list
 * is built anew on each call, from the installed provider or, while that is empty, from Qt's own
 * screens, so nothing here goes stale when a monitor is added.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
Screens::Provider& provider() {
    static Screens::Provider installed;
    return installed;
}

std::vector<ScreenInfo> systemScreens() {
    std::vector<ScreenInfo> screens;
    if (!qGuiApp) return screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens.push_back({screen->geometry(), screen->devicePixelRatio(), screen->name()});
    return screens;
}
}  // namespace

QSize ScreenInfo::pixelSize() const {
    return {int(geometry.width() * scale), int(geometry.height() * scale)};
}

std::vector<ScreenInfo> Screens::list() {
    return provider() ? provider()() : systemScreens();
}

void Screens::setProvider(Provider replacement) { provider() = std::move(replacement); }

// Compares unrounded sides and truncates only the winner: 1707 logical pixels at scale 1.5 are
// 2560.5, returned as 2560.
int Screens::largestPixelSide(int fallback) {
    const std::vector<ScreenInfo> screens = list();
    if (screens.empty()) return fallback;
    double largest = 0;
    for (const ScreenInfo& screen : screens)
        largest = std::max(largest, std::max(screen.geometry.width(), screen.geometry.height()) * double(screen.scale));
    return int(largest);
}

Screens::Override::Override(std::vector<ScreenInfo> screens) {
    setProvider([screens = std::move(screens)] { return screens; });
}

// Puts the system's list back, not an earlier provider, so overrides do not nest.
Screens::Override::~Override() { setProvider({}); }
