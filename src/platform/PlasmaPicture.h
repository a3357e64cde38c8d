#pragma once

#include "platform/DesktopPicture.h"

// Plasma's desktops, one per screen, set through the shell's scripting
// interface on D-Bus. Paths enter the script only inside a JSON literal.
class PlasmaPicture final : public DesktopPicture {
public:
    explicit PlasmaPicture(DesktopSession session);

    QString name() const override { return QStringLiteral("kde"); }
    bool perScreen() const override { return true; }
    bool set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
             QDeadlineTimer deadline) override;
    std::optional<QString> current(int screenIndex, const ScreenInfo& screen, QDeadlineTimer deadline) override;

    // The scripts sent, exposed for tests: the set script for one image URL
    // per screen (empty: leave that screen alone), and the read-back script.
    static QString setScript(const std::vector<QString>& imageUrls);
    static QString readScript();
    // A JSON value written in ASCII only, so nothing in it can end the literal
    // or the line it stands in, whatever engine parses the script.
    static QString asciiJson(const QJsonValue& value);

private:
    std::optional<QString> evaluate(const QString& script, QDeadlineTimer deadline);

    QDBusConnection bus_;
};
