#pragma once

#include "platform/DesktopPicture.h"

#include <QStringList>

// XFCE's desktop: a picture per monitor and workspace in the xfce4-desktop
// channel of xfconf, written with the xfconf-query program.
class XfcePicture final : public DesktopPicture {
public:
    explicit XfcePicture(DesktopSession session);

    QString name() const override { return QStringLiteral("xfce"); }
    bool perScreen() const override { return true; }
    bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
             QDeadlineTimer deadline) override;
    std::optional<QString> current(int screenIndex, const ScreenInfo& screen, QDeadlineTimer deadline) override;

private:
    struct Workspace {
        int number = 0;
        QString imageProperty;  // .../workspace<N>/last-image
        bool exists = false;
    };

    std::optional<QStringList> properties(QDeadlineTimer deadline);
    // The workspaces of a screen's monitor that hold a picture; when it has
    // none yet, the workspaces to create (those any monitor has, at least 0).
    static std::vector<Workspace> workspacesOf(const QString& monitor, const QStringList& properties);
    bool setProperty(const QString& property, bool exists, const QString& type, const QString& value,
                     QDeadlineTimer deadline);

    DesktopSession session_;
};
