/*
 * Sets and reads Plasma's wallpaper by having plasmashell run small scripts over D-Bus. setScript
 * and readScript build the JavaScript, evaluate sends it and waits for the printed output, and
 * lastPrinted decodes the JSON on its last line. set compares the screens reported back with those
 * it asked for, while current looks for its screen among the reported entries. The object keeps
 * nothing but the bus connection, so each answer comes from the running shell.
 */
#include "platform/PlasmaPicture.h"

#include "platform/Deadline.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>

#include <algorithm>

namespace {
const QString service = QStringLiteral("org.kde.plasmashell");
const QString objectPath = QStringLiteral("/PlasmaShell");
const QString interface = QStringLiteral("org.kde.PlasmaShell");

// The script's output is its last printed line.
QJsonValue lastPrinted(const QString& output) {
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return {};
    // The brackets make any printed value a valid document, which must be an array or object at
    // the top. Text that is not JSON gives an undefined value, which callers see as not an array.
    return QJsonDocument::fromJson(QByteArrayLiteral("[") + lines.back().toUtf8() + QByteArrayLiteral("]")).array().at(0);
}
}  // namespace

PlasmaPicture::PlasmaPicture(DesktopSession session)
    : bus_(session.bus ? *session.bus : QDBusConnection::sessionBus()) {}

QString PlasmaPicture::asciiJson(const QJsonValue& value) {
    // The value is wrapped in an array for the same reason, and mid and chopped then strip the
    // outer brackets: ["a"] becomes "a".
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    QString ascii;
    ascii.reserve(json.size());
    for (const QChar c : json) {
        if (c.unicode() < 0x7f)
            ascii += c;
        else
            ascii += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return ascii;
}

// The position in the list is the screen number. An empty URL becomes null, which makes the script
// leave that screen alone. Several desktops can share a screen, so the script reports each screen
// once.
QString PlasmaPicture::setScript(const std::vector<QString>& imageUrls) {
    QJsonArray images;
    for (const QString& url : imageUrls) images.append(url.isEmpty() ? QJsonValue() : QJsonValue(url));
    return QStringLiteral("var images = ") + asciiJson(images) + QStringLiteral(R"(;
var all = desktops();
var done = [];
for (var i = 0; i < all.length; ++i) {
    var d = all[i];
    if (d.screen < 0 || d.screen >= images.length || images[d.screen] === null) continue;
    d.wallpaperPlugin = "org.kde.image";
    d.currentConfigGroup = ["Wallpaper", "org.kde.image", "General"];
    d.writeConfig("Image", images[d.screen]);
    d.writeConfig("FillMode", 2);
    if (done.indexOf(d.screen) < 0) done.push(d.screen);
}
print(JSON.stringify(done));
)");
}

// Prints one [screen, plugin, image] triple per desktop, in the order current() unpacks them.
// Desktops of other activities are left out where the shell can name the current one.
QString PlasmaPicture::readScript() {
    return QStringLiteral(R"(var all = desktops();
var active = typeof currentActivity === "function" ? currentActivity() : "";
var shown = [];
for (var i = 0; i < all.length; ++i) {
    var d = all[i];
    if (d.screen < 0 || (active && d.activity && d.activity != active)) continue;
    d.currentConfigGroup = ["Wallpaper", "org.kde.image", "General"];
    shown.push([d.screen, String(d.wallpaperPlugin), String(d.readConfig("Image"))]);
}
print(JSON.stringify(shown));
)");
}

bool PlasmaPicture::set(const std::vector<ScreenPicture>& pictures, const std::vector<ScreenInfo>& screens,
                        QDeadlineTimer deadline) {
    std::vector<QString> urls(screens.size());
    const bool complete = place(pictures, urls);
    for (QString& url : urls)
        if (!url.isEmpty()) url = QString::fromUtf8(QUrl::fromLocalFile(url).toEncoded());
    // With no picture for any screen the shell is not called at all.
    if (std::all_of(urls.begin(), urls.end(), [](const QString& url) { return url.isEmpty(); })) return false;

    const std::optional<QString> output = evaluate(setScript(urls), deadline);
    if (!output) return false;
    // Every screen that was given a picture must have had a desktop to take it;
    // a shell that prints nothing is trusted.
    const QJsonValue done = lastPrinted(*output);
    if (!done.isArray()) return complete;
    const QJsonArray doneScreens = done.toArray();
    // If screens 0 and 1 were given pictures and the shell prints [0], this returns false,
    // although screen 0 has already changed.
    for (size_t i = 0; i < urls.size(); ++i)
        if (!urls[i].isEmpty() && !doneScreens.contains(int(i))) return false;
    return complete;
}

// None means the picture is unknown; an empty string means that something other than a local file
// is shown.
std::optional<QString> PlasmaPicture::current(int screenIndex, const ScreenInfo&, QDeadlineTimer deadline) {
    const std::optional<QString> output = evaluate(readScript(), deadline);
    if (!output) return std::nullopt;
    for (const QJsonValue& entry : lastPrinted(*output).toArray()) {
        const QJsonArray shown = entry.toArray();
        // A malformed entry reads as -1 and so matches no screen counted from 0.
        if (shown.at(0).toInt(-1) != screenIndex) continue;
        // A wallpaper plugin other than a plain image shows no file.
        if (shown.at(1).toString() != QLatin1String("org.kde.image")) return QString();
        const QString image = shown.at(2).toString();
        if (image.isEmpty()) return std::nullopt;
        const QUrl url(image);
        if (url.isLocalFile()) return url.toLocalFile();
        // A plain path without a scheme is returned as it is; any other scheme names no local
        // file.
        return url.scheme().isEmpty() ? image : QString();
    }
    return std::nullopt;
}

std::optional<QString> PlasmaPicture::evaluate(const QString& script, QDeadlineTimer deadline) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("evaluateScript"));
    call << script;
    // Blocks the caller until the reply or the timeout. At least 1 ms is passed because D-Bus
    // takes -1 as its much longer default timeout.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, std::max(remainingMs(deadline), 1));
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    // A reply without arguments still means that the script was accepted, so it gives an empty
    // string rather than none.
    return reply.arguments().isEmpty() ? QString() : reply.arguments().front().toString();
}
