/*
 * Decides which process runs by a lock file and lets later launches reach that process over a
 * local socket. claim() comes first; when it returns false, the caller can use requestReopen(),
 * which sends one line and waits for one line back. On the running side answer() serves those
 * connections from the event loop and turns a valid request into the reopenRequested signal.
 */
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

Q_LOGGING_CATEGORY(lcInstance, "tobrenvalt.instance")

namespace {

const QByteArray reopenRequest = "reopen\n";
const QByteArray reopenAnswer = "ok\n";
constexpr int maxRequestBytes = 64;

}  // namespace

SingleInstance::SingleInstance(QString runtimeFolder, QObject* parent) : QObject(parent) {
    folder_ = runtimeFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                      : std::move(runtimeFolder);
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
}

QString SingleInstance::lockPath() const { return QDir(folder_).filePath(QStringLiteral("tobrenvalt.lock")); }
QString SingleInstance::socketPath() const { return QDir(folder_).filePath(QStringLiteral("tobrenvalt.socket")); }

bool SingleInstance::claim() {
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Held for the whole run: only a lock whose process is gone is stale.
    lock_->setStaleLockTime(0);
    // Tries once without waiting. Only a lock held by another process means that this one must not
    // run; other errors fall through to running without lock or socket.
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError)
            return false;
        // The folder is unusable: run unguarded rather than not at all.
        qCWarning(lcInstance) << "cannot take the instance lock" << lockPath();
        return true;
    }
    // The lock is ours, so a socket file left over is a crashed run's.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
    // A failed listen does not undo the claim: the lock alone still keeps a second instance out,
    // which then gets no answer to its request.
    if (!server_->listen(socketPath()))
        qCWarning(lcInstance) << "cannot listen for reopen requests:" << server_->errorString();
    return true;
}

void SingleInstance::answer() {
    // Drains the queue, since several clients may have connected before this slot ran.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guard = socket;
        connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
            if (!guard)
                return;
            // A request may arrive in pieces, so an incomplete line waits for the next readyRead.
            // More than 64 bytes without a line end drops the client, which bounds what is
            // buffered.
            if (!guard->canReadLine()) {
                if (guard->bytesAvailable() > maxRequestBytes)
                    guard->abort();
                return;
            }
            const QByteArray line = guard->readLine(maxRequestBytes);
            if (line == reopenRequest) {
                guard->write(reopenAnswer);
                // Pushes the answer out before the signal, so the client does not wait for
                // whatever the connected slots do. Those slots may also destroy the socket, hence
                // the second look at the guard below.
                guard->flush();
                Q_EMIT reopenRequested();
            }
            if (guard)
                guard->disconnectFromServer();
        });
    }
}

bool SingleInstance::requestReopen(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The running process may be between taking the lock and listening.
    while (!deadline.hasExpired()) {
        // Each attempt starts with a new socket, and all waits share one deadline. Once connected
        // there is no second attempt: a failed write or a missing answer ends in false.
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(reopenRequest);
            if (!socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
                return false;
            while (!socket.canReadLine() && !deadline.hasExpired())
                if (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                    break;
            return socket.canReadLine() && socket.readLine() == reopenAnswer;
        }
        // Connecting to a socket nobody listens on can fail at once, so the pause keeps this loop
        // from spinning.
        QThread::msleep(50);
    }
    return false;
}
