#pragma once

#include "platform/Updater.h"

#include <QObject>

// "Check for Updates...": asks the updater and answers with an alert: up to
// date, a newer version with a button to its page, or why it failed.
class UpdateCheck final : public QObject {
    Q_OBJECT
public:
    UpdateCheck(QUrl manifest, QString currentVersion, QObject* parent = nullptr);

    Updater& updater() { return updater_; }
    void start() { updater_.check(); }

    // The alert for a result; opens the page when the user asks for it.
    static void present(const UpdateCheckResult& result, const QString& currentVersion);

Q_SIGNALS:
    void presented();

private:
    Updater updater_;
    QString currentVersion_;
};
