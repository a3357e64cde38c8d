/*
 * Exchanges single messages with sway, blocking the caller until the reply is complete or the
 * deadline passes. request() frames the payload, sends it, checks the 14-byte reply header and
 * then reads exactly the number of bytes it announces. quoted() is separate: it prepares words for
 * the command text that callers pass as payload.
 */
#include "platform/SwayIpc.h"

#include "platform/Deadline.h"

#include <QLocalSocket>

#include <cstring>

namespace SwayIpc {
namespace {
const QByteArray magic = QByteArrayLiteral("i3-ipc");
constexpr qsizetype headerSize = 6 + 4 + 4;
// Replies here are small; anything larger is not sway.
constexpr uint32_t largestReply = 16 * 1024 * 1024;

bool readExactly(QLocalSocket& socket, char* into, qsizetype size, QDeadlineTimer deadline) {
    qsizetype got = 0;
    while (got < size) {
        // Bytes already buffered are taken first; waiting for new ones while the rest of the reply
        // is already here would run into the deadline.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remainingMs(deadline))) return false;
        const qint64 n = socket.read(into + got, size - got);
        if (n < 0) return false;
        got += n;
    }
    return true;
}
}  // namespace

QByteArray frame(uint32_t type, const QByteArray& payload) {
    const auto length = uint32_t(payload.size());
    QByteArray message = magic;
    // Copies the integers' raw bytes, which gives the native byte order the protocol uses. A
    // 10-byte payload makes a 24-byte message.
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message.append(reinterpret_cast<const char*>(&type), sizeof type);
    message.append(payload);
    return message;
}

std::optional<QByteArray> request(const QString& socketPath, uint32_t type, const QByteArray& payload,
                                  QDeadlineTimer deadline) {
    if (socketPath.isEmpty()) return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(remainingMs(deadline))) return std::nullopt;
    socket.write(frame(type, payload));
    // write() may only queue the data, and one wait may send just a part, so this repeats until
    // the queue is empty.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remainingMs(deadline))) return std::nullopt;

    char header[headerSize];
    if (!readExactly(socket, header, headerSize, deadline) || QByteArray(header, 6) != magic) return std::nullopt;
    uint32_t length = 0;
    uint32_t replyType = 0;
    std::memcpy(&length, header + 6, 4);
    std::memcpy(&replyType, header + 10, 4);
    // Checked before the buffer is allocated, so a bad length cannot request up to 4 GiB.
    if (replyType != type || length > largestReply) return std::nullopt;
    QByteArray reply(qsizetype(length), Qt::Uninitialized);
    if (!readExactly(socket, reply.data(), reply.size(), deadline)) return std::nullopt;
    return reply;
}

std::optional<QString> quoted(const QString& word) {
    static const QString allowedMarks = QStringLiteral("/._-+@=:%");
    if (word.isEmpty() || word.front() == QLatin1Char(' ') || word.back() == QLatin1Char(' ') ||
        word.contains(QLatin1String("  ")))
        return std::nullopt;
    // Letters and digits of any script pass, judged one UTF-16 unit at a time; characters outside
    // the basic plane are refused because their surrogate halves are neither.
    for (const QChar c : word)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && !allowedMarks.contains(c)) return std::nullopt;
    return QLatin1Char('"') + word + QLatin1Char('"');
}

}  // namespace SwayIpc
