#pragma once

#include <QString>

#include <optional>

// The desktop's "reduce motion" setting: GNOME's enable-animations switched
// off, or KDE's animation duration factor at 0; off elsewhere. Read on first
// use and refreshed in the background every few seconds, so asking is cheap.
// Main thread only.
class MotionPreference {
public:
    static bool reduceMotion();

    // Tests fix the answer; none goes back to the desktop's setting.
    static void setOverride(std::optional<bool> reduce);
    // Where KDE's settings are read (default: kdeglobals in the config folder).
    static void setKdeGlobalsPath(const QString& path);

    // Reads the setting now (runs gsettings with a short timeout).
    static bool readNow();
    // Parsing, exposed for tests: gsettings' output for enable-animations,
    // and a kdeglobals file. Each gives none when it says nothing.
    static std::optional<bool> reduceFromGnome(const QString& gsettingsOutput);
    static std::optional<bool> reduceFromKdeGlobals(const QString& path);

    static constexpr int refreshMilliseconds = 5000;
};
