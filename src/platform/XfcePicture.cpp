/*
 * Reads and writes the desktop picture by running xfconf-query through the session's runner. Both
 * set and current first list the channel's properties, and workspacesOf picks the monitor's image
 * properties from that list or makes up the ones to create. The list also decides how a property
 * is written, since a missing one must be created with a type. All runs of one call share the
 * caller's deadline.
 */
#include "platform/XfcePicture.h"

#include "platform/ProcessRunner.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {
const QString program = QStringLiteral("xfconf-query");
const QString channel = QStringLiteral("xfce4-desktop");
// xfce4-desktop's "zoomed" image style.
const QString zoomed = QStringLiteral("5");

// Captures the monitor and the workspace number:
// "/backdrop/screen0/monitorDP-1/workspace2/last-image" gives "DP-1" and "2". The pattern is built
// once, on first use.
const QRegularExpression& imageProperty() {
    static const QRegularExpression pattern(
        QStringLiteral("^/backdrop/screen0/monitor(.+)/workspace(\\d+)/last-image$"));
    return pattern;
}

// The monitor part of a screen's properties: its output name, or its index for
// a screen without one. A name that could reach into other properties is refused.
std::optional<QString> monitorOf(int index, const ScreenInfo& screen) {
    const QString name = screen.name.isEmpty() ? QString::number(index) : screen.name;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control) return std::nullopt;
    return name;
}

// The result ends in a slash, so a property name can be appended directly: "DP-1" and 0 give
// "/backdrop/screen0/monitorDP-1/workspace0/".
QString workspacePrefix(const QString& monitor, int workspace) {
    return QStringLiteral("/backdrop/screen0/monitor%1/workspace%2/").arg(monitor).arg(workspace);
}
}  // namespace

XfcePicture::XfcePicture(DesktopSession session) : session_(std::move(session)) {
    // The other methods use the runner without a null check, so one must exist from here on.
    if (!session_.runner) session_.runner = std::make_shared<QProcessRunner>(session_.environment);
}

// A failed run gives no list, which makes set and current give up. An empty list is a valid
// answer, from which set goes on to create properties.
std::optional<QStringList> XfcePicture::properties(QDeadlineTimer deadline) {
    const ProcessResult result = session_.runner->run(program, {QStringLiteral("-c"), channel, QStringLiteral("-l")}, deadline);
    if (!result.succeeded()) return std::nullopt;
    return QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::vector<XfcePicture::Workspace> XfcePicture::workspacesOf(const QString& monitor, const QStringList& properties) {
    std::vector<Workspace> own;
    // Workspace numbers seen on any monitor, needed only when this monitor has no picture of its
    // own.
    std::set<int> anyMonitor;
    for (const QString& property : properties) {
        const QRegularExpressionMatch match = imageProperty().match(property.trimmed());
        if (!match.hasMatch()) continue;
        const int number = match.captured(2).toInt();
        anyMonitor.insert(number);
        if (match.captured(1) == monitor) own.push_back({number, property.trimmed(), true});
    }
    if (!own.empty()) {
        // current reads the first entry, so the lowest workspace number must come first whatever
        // order the program lists them in.
        std::sort(own.begin(), own.end(), [](const Workspace& a, const Workspace& b) { return a.number < b.number; });
        return own;
    }
    // If DP-1 has no picture but another monitor has workspaces 0 and 1, DP-1 gets entries for 0
    // and 1, marked as not existing. With no pictures anywhere it gets workspace 0 alone.
    if (anyMonitor.empty()) anyMonitor.insert(0);
    for (const int number : anyMonitor)
        own.push_back({number, workspacePrefix(monitor, number) + QStringLiteral("last-image"), false});
    return own;
}

bool XfcePicture::setProperty(const QString& property, bool exists, const QString& type, const QString& value,
                              QDeadlineTimer deadline) {
    QStringList arguments{QStringLiteral("-c"), channel, QStringLiteral("-p"), property};
    // Creating a property needs -n and its type; one that exists is only given a new value.
    if (!exists) arguments << QStringLiteral("-n") << QStringLiteral("-t") << type;
    arguments << QStringLiteral("-s") << value;
    return session_.runner->run(program, arguments, deadline).succeeded();
}

bool XfcePicture::set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                      QDeadlineTimer deadline) {
    if (pictures.empty()) return false;
    const std::optional<QStringList> listed = properties(deadline);
    if (!listed) return false;

    // A failed picture clears this flag but does not stop the loop, so the other screens still get
    // theirs.
    bool all = true;
    for (const ScreenPicture& picture : pictures) {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        const bool valid = picture.screenIndex >= 0 && size_t(picture.screenIndex) < screens.size() &&
                           QDir::isAbsolutePath(picture.path);
        const std::optional<QString> monitor =
            valid ? monitorOf(picture.screenIndex, screens[size_t(picture.screenIndex)]) : std::nullopt;
        if (!monitor) {
            all = false;
            continue;
        }
        for (const Workspace& workspace : workspacesOf(*monitor, *listed)) {
            const QString styleProperty = workspacePrefix(*monitor, workspace.number) + QStringLiteral("image-style");
            // The style is looked up in the list by itself, as it can be missing where the image
            // exists. Only the image write counts towards the result.
            setProperty(styleProperty, listed->contains(styleProperty), QStringLiteral("int"), zoomed, deadline);
            // The write stands left of && so that it still runs after an earlier failure.
            all = setProperty(workspace.imageProperty, workspace.exists, QStringLiteral("string"), picture.path, deadline) && all;
        }
    }
    return all;
}

std::optional<QString> XfcePicture::current(int screenIndex, const ScreenInfo& screen, QDeadlineTimer deadline) {
    const std::optional<QString> monitor = monitorOf(screenIndex, screen);
    // A refused monitor name ends here without starting a process.
    const std::optional<QStringList> listed = monitor ? properties(deadline) : std::nullopt;
    if (!listed) return std::nullopt;
    const std::vector<Workspace> workspaces = workspacesOf(*monitor, *listed);
    // An entry that does not exist was made up by workspacesOf, so there is no value to read.
    if (workspaces.empty() || !workspaces.front().exists) return std::nullopt;

    const ProcessResult result = session_.runner->run(
        program, {QStringLiteral("-c"), channel, QStringLiteral("-p"), workspaces.front().imageProperty}, deadline);
    if (!result.succeeded()) return std::nullopt;
    QString value = QString::fromUtf8(result.output);
    // Only the line end of the output is removed; spaces in the path are kept.
    if (value.endsWith(QLatin1Char('\n'))) value.chop(1);
    if (value.isEmpty()) return std::nullopt;
    return value;
}
