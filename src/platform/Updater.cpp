/*
 * Fetches a small JSON manifest and reports through one signal whether it names a newer version. A
 * check first refuses an unsuitable address, then starts the request and arms a deadline. The size
 * limit and the deadline both end a request by aborting it, so started requests that finish, well
 * or badly, are turned into a result in one place. The stored reply doubles as the busy flag; it
 * is cleared before the result is emitted, so a connected slot may start the next check at once.
 */
#include "platform/Updater.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// No name is resolved: apart from "localhost", the host must itself be a numeric loopback address.
bool isLoopbackHost(const QUrl& url) {
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

}  // namespace

Updater::Updater(QUrl manifest, QString currentVersion, QObject* parent)
    : QObject(parent), manifest_(std::move(manifest)), currentVersion_(std::move(currentVersion)) {}

Updater::~Updater() {
    if (deadline_)
        deadline_->cancel();
    if (reply_)
        reply_->abort();
}

std::optional<QList<quint32>> Updater::parseVersion(const QString& text) {
    // Empty parts are kept by the split, so "", "1." and "1..2" each yield an empty part and are
    // refused below.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.isEmpty() || parts.size() > 4)
        return std::nullopt;
    QList<quint32> components;
    for (const QString& part : parts) {
        // Nine digits reach at most 999999999, which fits 32 bits, so the conversion below cannot
        // overflow.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        for (QChar ch : part)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return std::nullopt;
        components.append(part.toUInt());
    }
    return components;
}

// The first differing component decides: 1.10 is above 1.9 because 10 > 9, and 1.2 equals 1.2.0.
int Updater::compareVersions(const QList<quint32>& a, const QList<quint32>& b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const quint32 x = i < a.size() ? a[i] : 0;
        const quint32 y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<Updater::Manifest> Updater::parseManifest(const QByteArray& bytes, QString* error) {
    auto refuse = [error](const QString& reason) -> std::optional<Manifest> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refuse(tr("The update information is not readable."));
    const QJsonObject object = document.object();
    // A missing value or one that is not a string reads as empty text, which the version parser
    // refuses.
    const QString version = object.value(QLatin1String("version")).toString();
    const auto components = parseVersion(version);
    if (!components)
        return refuse(tr("The update information names no readable version."));
    const QUrl page(object.value(QLatin1String("page")).toString(), QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty())
        return refuse(tr("The update information names no secure download page."));
    return Manifest{version, *components, page};
}

void Updater::check() {
    // No extra signal is sent here; the running check's result answers this call too.
    if (reply_)
        return;
    const bool secure = manifest_.scheme() == QLatin1String("https");
    const bool testServer = allowLoopbackHttp_ && manifest_.scheme() == QLatin1String("http") && isLoopbackHost(manifest_);
    if (!manifest_.isValid() || (!secure && !testServer)) {
        fail(tr("The update address is not a secure address."));
        return;
    }
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(manifest_);
    request.setTransferTimeout(timeoutMs_);
    // Never follow a redirect from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tobrenvalt/%1").arg(currentVersion_));
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // Stops an oversized body while it is still arriving, as soon as more than 65536 bytes
        // have come in.
        if (received > maxManifestBytes && reply_)
            reply_->abort();
    });
    connect(reply_, &QNetworkReply::finished, this, &Updater::complete);
    // The transfer timeout restarts with every byte, so a server that sends a
    // byte now and then could hold the check open for ever: the whole check
    // gets one deadline besides.
    QPointer<Updater> self(this);
    // The task holds a guarded pointer, so it does nothing if the updater is gone or the reply has
    // already been taken.
    deadline_ = Scheduler::shared().after(deadlineSeconds_, [self] {
        if (self && self->reply_)
            self->reply_->abort();
    });
}

void Updater::complete() {
    // Taken out first so that the updater no longer counts as checking when the result goes out.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (deadline_) {
        deadline_->cancel();
        deadline_.reset();
    }
    if (!reply)
        return;
    // Deletion is deferred because this runs inside the reply's own finished signal.
    reply->deleteLater();
    const QByteArray bytes = reply->bytesAvailable() <= maxManifestBytes ? reply->readAll() : QByteArray();
    if (reply->error() != QNetworkReply::NoError) {
        // The size limit, the deadline and the transfer timeout all arrive as a cancelled
        // operation, so they share one message.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            fail(tr("The update information was too large or took too long to arrive."));
        else
            fail(tr("The update server could not be reached: %1").arg(reply->errorString()));
        return;
    }
    QString error;
    const auto manifest = parseManifest(bytes, &error);
    if (!manifest) {
        fail(error);
        return;
    }
    const auto current = parseVersion(currentVersion_);
    UpdateCheckResult result;
    result.latestVersion = manifest->version;
    // An equal or older manifest counts as up to date: running 1.3 against 1.2.9 compares as -1.
    // If the running version cannot be parsed there is nothing to compare, and the manifest is
    // reported as newer.
    if (current && compareVersions(manifest->components, *current) <= 0) {
        result.kind = UpdateCheckResult::Kind::upToDate;
    } else {
        result.kind = UpdateCheckResult::Kind::newer;
        result.page = manifest->page;
    }
    Q_EMIT finished(result);
}

// Emits directly, so for a refused address the signal arrives before the call to check returns.
void Updater::fail(const QString& error) {
    UpdateCheckResult result;
    result.kind = UpdateCheckResult::Kind::failed;
    result.error = error;
    Q_EMIT finished(result);
}
