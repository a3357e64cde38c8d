#pragma once

#include "platform/Defaults.h"

#include <QTemporaryDir>

#include <memory>

// A Defaults over a file in a fresh temporary folder, removed afterwards.
struct TempDefaults {
    QTemporaryDir dir;
    std::unique_ptr<Defaults> defaults;

    TempDefaults() : defaults(std::make_unique<Defaults>(path())) {}
    QString path() const { return dir.filePath(QStringLiteral("defaults.json")); }
    // Reads the file again, as a new launch would.
    void reload() { defaults = std::make_unique<Defaults>(path()); }
    Defaults& operator*() { return *defaults; }
    Defaults* operator->() { return defaults.get(); }
};
