/*
 * Turns the outcome of an update check into a modal alert. start() hands the work to the updater,
 * whose finished signal brings the result to present(); presented() is emitted after that returns,
 * so after the alert has been answered.
 */
#include "shell/UpdateCheck.h"

#include "platform/Alerts.h"
#include "shell/Prompts.h"

UpdateCheck::UpdateCheck(QUrl manifest, QString currentVersion, QObject* parent)
    : QObject(parent), updater_(std::move(manifest), currentVersion), currentVersion_(currentVersion) {
    connect(&updater_, &Updater::finished, this, [this](const UpdateCheckResult& result) {
        present(result, currentVersion_);
        Q_EMIT presented();
    });
}

void UpdateCheck::present(const UpdateCheckResult& result, const QString& currentVersion) {
    Alert alert;
    switch (result.kind) {
    case UpdateCheckResult::Kind::upToDate:
        alert.message = QStringLiteral("Tobrenvalt is up to date");
        alert.informative = QStringLiteral("Version %1 is the newest version.").arg(currentVersion);
        runModalAlert(alert);
        return;
    case UpdateCheckResult::Kind::newer:
        alert.message = QStringLiteral("Tobrenvalt %1 is available").arg(result.latestVersion);
        alert.informative =
            QStringLiteral("You have version %1. The download page has the new version.").arg(currentVersion);
        // The order matters: the test below takes the first button as the wish to open the page.
        alert.buttons = {QStringLiteral("Open Download Page"), QStringLiteral("Not Now")};
        // The address comes with the result, so any scheme but https is ignored and the button
        // then only closes the alert. QUrl keeps schemes in lower case, so a plain comparison is
        // enough.
        if (runModalAlert(alert) == AlertResponse::firstButton && result.page.scheme() == QLatin1String("https"))
            openLink(result.page.toString());
        return;
    case UpdateCheckResult::Kind::failed:
        alert.message = QStringLiteral("Could not check for updates");
        alert.informative = result.error;
        alert.style = Alert::Style::warning;
        runModalAlert(alert);
        return;
    }
}
