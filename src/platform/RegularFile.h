#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

// Opening files whose path comes from outside the program (the settings file,
// photos, pictures another program names) without ever blocking on them: a
// FIFO, socket, device or folder in place of a file is refused before it is
// read, so a reader can never hang on an open() or a read() that waits for a
// writer, nor stream a device that never ends. Links are followed to the file
// they name; the file opened is checked to be the one looked at.
namespace RegularFile {

// An open, read-only file, or none with the reason in `error` (a sentence for
// a log or an alert). The file's name is `path`, so readers that guess a
// format from the suffix still can.
std::unique_ptr<QFile> open(const QString& path, QString* error = nullptr);

// The whole file when it is a regular file of at most `maxBytes` bytes; none
// when it is missing, not a regular file, larger, or cannot be read.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes, QString* error = nullptr);

}  // namespace RegularFile
