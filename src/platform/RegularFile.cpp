#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

void say(QString* error, const QString& text) {
    if (error) *error = text;
}

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace

std::unique_ptr<QFile> open(const QString& path, QString* error) {
    if (path.isEmpty()) {
        say(error, QStringLiteral("No file was named."));
        return nullptr;
    }
    const QByteArray native = QFile::encodeName(path);
    // Looked at before it is opened, so a device is never opened at all.
    struct stat looked = {};
    if (::stat(native.constData(), &looked) != 0) {
        say(error, systemError(errno));
        return nullptr;
    }
    if (!S_ISREG(looked.st_mode)) {
        say(error, QStringLiteral("It is not a regular file."));
        return nullptr;
    }
    // O_NONBLOCK: should a FIFO be swapped in after the look, open() returns
    // at once instead of waiting for a writer; fstat() then refuses it.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        say(error, systemError(errno));
        return nullptr;
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev ||
        opened.st_ino != looked.st_ino) {
        ::close(fd);
        say(error, QStringLiteral("It is not a regular file."));
        return nullptr;
    }
    // Reads of a regular file never wait; blocking mode keeps them plain.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        say(error, file->errorString());
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes, QString* error) {
    const std::unique_ptr<QFile> file = open(path, error);
    if (!file) return std::nullopt;
    const QString tooLarge = QStringLiteral("It is larger than %1 bytes.").arg(maxBytes);
    if (file->size() > maxBytes) {
        say(error, tooLarge);
        return std::nullopt;
    }
    // Read in pieces up to the cap: the size said at open need not hold while
    // another program writes the file.
    QByteArray bytes;
    bytes.reserve(qsizetype(file->size()));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 count = file->read(chunk, sizeof chunk);
        if (count < 0) {
            say(error, file->errorString());
            return std::nullopt;
        }
        if (count == 0) break;
        if (bytes.size() + count > maxBytes) {
            say(error, tooLarge);
            return std::nullopt;
        }
        bytes.append(chunk, qsizetype(count));
    }
    return bytes;
}

}  // namespace RegularFile
