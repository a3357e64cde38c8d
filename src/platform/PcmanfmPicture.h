#pragma once

#include "platform/DesktopPicture.h"

// The desktops whose icon window pcmanfm (LXDE) or pcmanfm-qt (LXQt) draws with
// a wallpaper of its own, covering the root window: one picture for all
// screens, handed over with the program's --set-wallpaper option, which
// reaches the running desktop. Several screens get one spanned image.
class PcmanfmPicture final : public DesktopPicture {
public:
    // How one of the two programs is driven.
    struct Flavour {
        QString name;        // backend name
        QString program;     // pcmanfm or pcmanfm-qt
        QString oneScreen;   // the mode that covers one screen, cropping the rest
        QString spanned;     // the mode that lays one image over all screens

        static Flavour lxde();
        static Flavour lxqt();
    };

    PcmanfmPicture(Flavour flavour, DesktopSession session);

    QString name() const override { return flavour_.name; }
    bool perScreen() const override { return false; }
    bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
             QDeadlineTimer deadline) override;
    std::optional<QString> current(int screenIndex, const ScreenInfo& screen, QDeadlineTimer deadline) override;

    // Whether `path` can be handed to the program: absolute, and without
    // control characters, which its line-based configuration file would split.
    static bool acceptable(const QString& path);

private:
    Flavour flavour_;
    DesktopSession session_;
    // Neither program can be asked what it shows, so the backend answers with
    // the image it last handed over (until the program is told otherwise).
    std::optional<QString> shown_;
};
