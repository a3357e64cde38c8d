/*
 * Turns start at login on and off by writing, reading and deleting one desktop entry file. Nothing
 * is cached: isEnabled, enable and disable each work out the path through entryPath and go to the
 * disk. enable builds the content with entryText, which passes the program path through
 * quoteExecArgument. Callers reach the service through shared(), which a test can redirect.
 */
#include "platform/LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Borrowed: whoever sets it must keep the service alive until it is replaced or reset to null.
LoginItemService* sharedOverride = nullptr;

constexpr auto entryName = "tobrenvalt.desktop";

}  // namespace

LoginItemService& LoginItemService::shared() {
    if (sharedOverride)
        return *sharedOverride;
    static XdgAutostart autostart;
    return autostart;
}

void LoginItemService::setShared(LoginItemService* service) { sharedOverride = service; }

XdgAutostart::XdgAutostart(QString configHome, QString program)
    : configHome_(std::move(configHome)), program_(std::move(program)) {}

QString XdgAutostart::entryPath() const {
    const QString home = configHome_.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             : configHome_;
    return QDir(home).filePath(QStringLiteral("autostart/%1").arg(QLatin1String(entryName)));
}

// Two layers are applied, and their order matters: the Exec quoting first, then the escapes of the
// file format. The path /opt/a b$ becomes "/opt/a b\$" and is then written as "/opt/a b\\$".
QString XdgAutostart::quoteExecArgument(const QString& argument) {
    // Field codes start with %, so a literal one is doubled in every case.
    QString text = argument;
    text.replace(QLatin1Char('%'), QLatin1String("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes too, or it would disappear from the command line.
    const bool needsQuotes =
        text.isEmpty() || std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return reserved.contains(ch); });
    if (needsQuotes) {
        QString quoted;
        quoted.reserve(text.size() + 2);
        quoted += QLatin1Char('"');
        for (QChar ch : text) {
            // Inside double quotes these four still need a backslash; the other reserved
            // characters are covered by the quotes alone.
            if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') || ch == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += ch;
        }
        quoted += QLatin1Char('"');
        text = quoted;
    }
    // The file's string escapes apply before the Exec quoting is read back.
    QString escaped;
    escaped.reserve(text.size());
    // Backslashes added above are doubled here as well, so one backslash in the path ends up as
    // four in the file.
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default: escaped += ch;
        }
    }
    return escaped;
}

QByteArray XdgAutostart::entryText(const QString& program) {
    QString text;
    text += QLatin1String("[Desktop Entry]\n");
    text += QLatin1String("Type=Application\n");
    text += QLatin1String("Name=Tobrenvalt\n");
    text += QLatin1String("Comment=Pixel wallpapers in a few colours\n");
    text += QLatin1String("Exec=") + quoteExecArgument(program) + QLatin1Char('\n');
    text += QLatin1String("Terminal=false\n");
    text += QLatin1String("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

bool XdgAutostart::isEnabled() const {
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An entry marked Hidden=true is how the desktop turns an item off.
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            // Keys of other groups do not count, even with the same names.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const int equals = line.indexOf('=');
        // A comment line that does contain = passes this test, but its key then starts with # and
        // matches neither name below.
        if (equals < 0)
            continue;
        // Desktop settings tools switch an entry off in place rather than
        // delete it: Hidden by the standard, or GNOME's own key.
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    // Without a line that switches it off, an existing entry counts as on, even an empty file.
    return true;
}

bool XdgAutostart::enable(QString* error) {
    const QString path = entryPath();
    const QString program = program_.isEmpty() ? QCoreApplication::applicationFilePath() : program_;
    // QSaveFile does not create folders, so this comes first; mkpath also succeeds when the folder
    // is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QCoreApplication::translate("LoginItem", "The folder %1 could not be made.")
                         .arg(QFileInfo(path).absolutePath());
        return false;
    }
    // The new text replaces the old file only on commit, so a failed write leaves the former entry
    // intact. A successful one replaces the whole file and with it a Hidden=true set by a desktop
    // tool.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText(program)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool XdgAutostart::disable(QString* error) {
    QFile file(entryPath());
    // A missing entry is already the wanted state and counts as success.
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
