#pragma once

#include "platform/DesktopPicture.h"

#include <QImage>

#include <cstdint>

// The plain X11 desktop of window managers without a desktop of their own: one
// pixmap over the whole root window with each screen's picture at its
// rectangle, announced in _XROOTPMAP_ID and ESETROOT_PMAP_ID for programs that
// draw the desktop behind themselves. Each set runs on a connection of its own
// whose pixmap is kept after it closes; the previous setter's pixmap is freed.
class RootPixmapPicture final : public DesktopPicture {
public:
    explicit RootPixmapPicture(DesktopSession session);

    QString name() const override { return QStringLiteral("x11-root"); }
    bool perScreen() const override { return false; }
    bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
             QDeadlineTimer deadline) override;
    std::optional<QString> current(int screenIndex, const ScreenInfo& screen, QDeadlineTimer deadline) override;

    // What the server holds, for checks and tests: the pixmap named by
    // _XROOTPMAP_ID, whether a pixmap exists, and a pixmap's pixels.
    static std::optional<uint32_t> rootPixmap(const QString& display);
    static std::optional<uint32_t> esetrootPixmap(const QString& display);
    static bool pixmapExists(const QString& display, uint32_t pixmap);
    static QImage pixmapImage(const QString& display, uint32_t pixmap);

private:
    QString display_;
};
