#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <cstdint>
#include <optional>

// The i3-ipc framing sway speaks on its UNIX socket: "i3-ipc", the payload's
// length and the message type (32-bit, native byte order), then the payload.
namespace SwayIpc {

enum Type : uint32_t { runCommand = 0, getOutputs = 3 };

QByteArray frame(uint32_t type, const QByteArray& payload);

// Sends one message on a fresh connection and returns the payload of the
// reply of the same type; nothing on any failure or at the deadline.
std::optional<QByteArray> request(const QString& socketPath, uint32_t type, const QByteArray& payload,
                                  QDeadlineTimer deadline);

// A word of a sway command in double quotes, for text made only of letters,
// digits, single spaces and "/._-+@=:%". Anything else (quotes, backslashes,
// "$", backticks, brackets, control characters) is refused rather than
// escaped: sway also runs picture paths through shell-like word expansion,
// whose rules no escaping can be trusted to match.
std::optional<QString> quoted(const QString& word);

}  // namespace SwayIpc
