/*
 * Small user-facing helpers that each end in a plain result: a name typed into a modal alert, a
 * link handed to the desktop, and the login item switched on or off. The first and the last block
 * in runModalAlert when they show something.
 */
#include "shell/Prompts.h"

#include "platform/Alerts.h"
#include "platform/LoginItem.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include <memory>

std::optional<QString> promptForName(const QString& title, const QString& suggested) {
    auto field = std::make_unique<QLineEdit>(suggested);
    field->setFixedSize(240, 24);
    field->selectAll();

    Alert alert;
    alert.message = title;
    alert.informative = QStringLiteral(
        "A name for this shape, colours, dither and sliders. It stays in Presets, one click from the tray.");
    alert.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel")};
    alert.accessory = field.get();
    alert.initialFocus = field.get();
    // The field is still owned here while the alert borrows it, so its text can be read after the
    // alert has closed.
    if (runModalAlert(alert) != AlertResponse::firstButton)
        return std::nullopt;
    const QString name = field->text().trimmed();
    return name.isEmpty() ? suggested : name;
}

void openLink(const QString& address) {
    // Strict parsing rejects malformed addresses instead of repairing them.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme().isEmpty())
        return;
    QDesktopServices::openUrl(url);
}

bool setLaunchAtLogin(bool on) {
    LoginItemService& loginItem = LoginItemService::shared();
    QString error;
    const bool done = on ? loginItem.enable(&error) : loginItem.disable(&error);
    if (!done) {
        Alert alert;
        alert.message = on ? QStringLiteral("Could not turn on Launch at Login")
                           : QStringLiteral("Could not turn off Launch at Login");
        alert.informative = error;
        alert.style = Alert::Style::warning;
        runModalAlert(alert);
        return false;
    }
    // Success is read back from the service, not assumed from the call's result.
    return loginItem.isEnabled() == on;
}
