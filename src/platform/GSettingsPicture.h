#pragma once

#include "platform/DesktopPicture.h"

#include <QStringList>

// Where one GSettings-based desktop keeps its picture.
struct GSettingsFlavour {
    QString name;           // backend name
    QString schema;         // e.g. org.gnome.desktop.background
    QStringList pictureKeys;  // every key that names the picture; the first is read back
    bool fileUris = true;     // values are file:// URIs (else plain paths)

    static GSettingsFlavour gnome();
    static GSettingsFlavour cinnamon();
    static GSettingsFlavour mate();
};

// A desktop that holds one picture for all screens in GSettings, written with
// the gsettings program. Several screens get one spanned image.
class GSettingsPicture final : public DesktopPicture {
public:
    GSettingsPicture(GSettingsFlavour flavour, DesktopSession session);

    QString name() const override { return flavour_.name; }
    bool perScreen() const override { return false; }
    bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
             QDeadlineTimer deadline) override;
    std::optional<QString> current(int screenIndex, const ScreenInfo& screen, QDeadlineTimer deadline) override;

private:
    // The picture the desktop shows now, as a local path where it is a file.
    std::optional<QString> shownPicture(QDeadlineTimer deadline);
    bool write(const QString& key, const QString& literal, QDeadlineTimer deadline);
    bool hasKey(const QString& key, QDeadlineTimer deadline);

    GSettingsFlavour flavour_;
    DesktopSession session_;
    std::optional<QStringList> keys_;  // the schema's keys, asked once
};
