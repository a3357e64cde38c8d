#pragma once

#include "platform/DesktopPicture.h"

#include <map>

// sway: a picture per output, set with "output ... bg ..." commands over its
// IPC socket (SWAYSOCK). sway does not report the picture back, so the
// backend answers with what it set.
class SwayPicture final : public DesktopPicture {
public:
    explicit SwayPicture(DesktopSession session);

    QString name() const override { return QStringLiteral("sway"); }
    bool perScreen() const override { return true; }
    bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
             QDeadlineTimer deadline) override;
    std::optional<QString> current(int screenIndex, const ScreenInfo& screen, QDeadlineTimer deadline) override;

    // The command that sets `path` on `output`; nothing when either cannot be
    // quoted safely.
    static std::optional<QString> command(const QString& output, const QString& path);

private:
    QString socketPath_;
    std::map<int, QString> shown_;
};
