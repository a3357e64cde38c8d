/*
 * Sets sway's background per output and remembers what was set. set() asks sway for its outputs
 * once, matches each picture's screen to one of them and sends a separate command for it, with all
 * requests sharing the caller's deadline. Successful paths go into shown_, which is the only thing
 * current() answers from; it does not ask sway.
 */
#include "platform/SwayPicture.h"

#include "platform/SwayIpc.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
struct Output {
    QString name;
    QRect rect;
};

// A reply that is not a JSON array yields no outputs, so every screen then goes unmatched. An
// output without an "active" field counts as active.
std::vector<Output> activeOutputs(const QByteArray& reply) {
    std::vector<Output> outputs;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply).array()) {
        const QJsonObject output = value.toObject();
        if (!output.value(QStringLiteral("active")).toBool(true)) continue;
        const QJsonObject r = output.value(QStringLiteral("rect")).toObject();
        outputs.push_back({output.value(QStringLiteral("name")).toString(),
                           QRect(r.value(QStringLiteral("x")).toInt(), r.value(QStringLiteral("y")).toInt(),
                                 r.value(QStringLiteral("width")).toInt(), r.value(QStringLiteral("height")).toInt())});
    }
    return outputs;
}

// The output a screen is: by name, else (under XWayland, whose output names
// are its own) by its frame.
std::optional<QString> outputOf(const ScreenInfo& screen, const std::vector<Output>& outputs) {
    // Names are tried against all outputs before any frame is compared, so an output with the same
    // frame earlier in the list cannot win over the right name. The frame must match exactly, and
    // the first match is taken.
    for (const Output& output : outputs)
        if (!screen.name.isEmpty() && output.name == screen.name) return output.name;
    for (const Output& output : outputs)
        if (output.rect == screen.geometry) return output.name;
    return std::nullopt;
}

// The reply holds one result for each command run. An empty array, which unreadable JSON also
// gives, counts as failure and not as "nothing went wrong".
bool succeeded(const QByteArray& reply) {
    const QJsonArray results = QJsonDocument::fromJson(reply).array();
    if (results.isEmpty()) return false;
    for (const QJsonValue& result : results)
        if (!result.toObject().value(QStringLiteral("success")).toBool()) return false;
    return true;
}
}  // namespace

SwayPicture::SwayPicture(DesktopSession session)
    : socketPath_(session.environment.value(QStringLiteral("SWAYSOCK"))) {}

std::optional<QString> SwayPicture::command(const QString& output, const QString& path) {
    // sway is another process with a working directory of its own, so a relative path could mean a
    // different file there.
    if (!QDir::isAbsolutePath(path)) return std::nullopt;
    const std::optional<QString> quotedOutput = SwayIpc::quoted(output);
    const std::optional<QString> quotedPath = SwayIpc::quoted(path);
    if (!quotedOutput || !quotedPath) return std::nullopt;
    // Gives, for example, output "DP-1" bg "/pictures/a.png" fill. Both values are filled in with
    // one call because "%" is allowed in them: with chained calls, a "%2" in the output's name
    // would be replaced by the path.
    return QStringLiteral("output %1 bg %2 fill").arg(*quotedOutput, *quotedPath);
}

bool SwayPicture::set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                      QDeadlineTimer deadline) {
    if (pictures.empty()) return false;
    const std::optional<QByteArray> listed = SwayIpc::request(socketPath_, SwayIpc::getOutputs, {}, deadline);
    if (!listed) return false;
    const std::vector<Output> outputs = activeOutputs(*listed);

    bool all = true;
    // A failure does not stop the loop or undo earlier screens, so false can mean that some
    // outputs have already changed.
    for (const ScreenPicture& picture : pictures) {
        std::optional<QString> text;
        // With an index out of range, an unmatched screen or a refused word, `text` stays empty;
        // nothing is sent and the picture counts as failed.
        if (picture.screenIndex >= 0 && size_t(picture.screenIndex) < screens.size())
            if (const std::optional<QString> output = outputOf(screens[size_t(picture.screenIndex)], outputs))
                text = command(*output, picture.path);
        const std::optional<QByteArray> reply =
            text ? SwayIpc::request(socketPath_, SwayIpc::runCommand, text->toUtf8(), deadline) : std::nullopt;
        // Recorded only once sway confirms it, so a failed screen keeps the path of its last
        // success.
        if (reply && succeeded(*reply))
            shown_[picture.screenIndex] = picture.path;
        else
            all = false;
    }
    return all;
}

// Nothing is returned for a screen this object has not set yet, even if sway shows a picture
// there.
std::optional<QString> SwayPicture::current(int screenIndex, const ScreenInfo&, QDeadlineTimer) {
    const auto found = shown_.find(screenIndex);
    if (found == shown_.end()) return std::nullopt;
    return found->second;
}
