#pragma once

#include <QString>

#include <optional>

// Save and open panels: Qt's own file dialogs, run modally above every other
// window and on every workspace. Tests install scripted panels.
class FilePanels {
public:
    virtual ~FilePanels() = default;

    // A save panel for one PNG file, proposing `suggestedName`; the chosen
    // path (always ending in ".png", see pngPath), or none when cancelled.
    virtual std::optional<QString> savePNG(const QString& suggestedName) = 0;
    // An open panel for one image file (no folders); the chosen path, or none
    // when cancelled.
    virtual std::optional<QString> openImage() = 0;

    // The file a PNG is written to for a chosen name: the name itself when it
    // ends in ".png" (in any case), else the name with ".png" added, so
    // "x.jpg" becomes "x.jpg.png" and never holds PNG data under a JPEG name.
    static QString pngPath(const QString& chosen);

    static FilePanels& shared();
    // Installs panels (not owned); nullptr puts the real ones back.
    static void setShared(FilePanels* panels);
};

// The QFileDialog panels.
class DialogFilePanels final : public FilePanels {
public:
    std::optional<QString> savePNG(const QString& suggestedName) override;
    std::optional<QString> openImage() override;
};
