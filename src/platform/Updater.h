#pragma once

#include "platform/Scheduler.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// What a check for updates found.
struct UpdateCheckResult {
    enum class Kind { upToDate, newer, failed };
    Kind kind = Kind::failed;
    QString latestVersion;  // upToDate and newer
    QUrl page;              // newer: the https page that offers it
    QString error;          // failed: a sentence for the user
};

// Checks for a newer version when asked, never on its own: it reads a small
// JSON manifest {"version": "x.y.z", "page": "https://..."} over HTTPS and
// compares versions. It never downloads or runs anything else.
class Updater final : public QObject {
    Q_OBJECT
public:
    Updater(QUrl manifest, QString currentVersion, QObject* parent = nullptr);
    ~Updater() override;

    // Starts a check; `finished` follows once. A check already running is
    // left to finish and no second one starts.
    void check();
    bool isChecking() const { return reply_ != nullptr; }

    // Longest wait for the next byte, and longest time for the whole check;
    // past either the check fails as "could not check".
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    void setDeadline(double seconds) { deadlineSeconds_ = seconds; }
    static constexpr double defaultDeadlineSeconds = 30;
    // Tests serve the manifest from a loopback http server.
    void allowLoopbackHttpForTesting(bool allow) { allowLoopbackHttp_ = allow; }

    // A version "x.y.z": one to four dot-separated decimal components.
    static std::optional<QList<quint32>> parseVersion(const QString& text);
    // Numeric per component; missing components count as 0. -1, 0 or 1.
    static int compareVersions(const QList<quint32>& a, const QList<quint32>& b);
    // Reads a manifest; none (with a reason in `error`) when it is malformed,
    // its version unreadable or its page not an https address.
    struct Manifest {
        QString version;
        QList<quint32> components;
        QUrl page;
    };
    static std::optional<Manifest> parseManifest(const QByteArray& bytes, QString* error);

    static constexpr int maxManifestBytes = 64 * 1024;

Q_SIGNALS:
    void finished(const UpdateCheckResult& result);

private:
    void complete();
    void fail(const QString& error);

    QUrl manifest_;
    QString currentVersion_;
    int timeoutMs_ = 15000;
    double deadlineSeconds_ = defaultDeadlineSeconds;
    DelayedTaskHandle deadline_;
    bool allowLoopbackHttp_ = false;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
};
