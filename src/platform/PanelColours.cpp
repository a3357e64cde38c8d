/*
 * Finds out which colours a tray icon must show against. xembedTrayForeground asks the X11 tray
 * manager directly and waits for its replies. ColourScheme instead sends its portal and gsettings
 * requests from the constructor, stores each answer when the event loop delivers it and emits
 * changed. scheme() then picks by fixed priority, with the parsers in PanelColours turning each
 * source's raw value into a Scheme.
 */
#include "platform/PanelColours.h"

#include "platform/XcbProperties.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

bool desktopIs(const char* name) {
    // The variable can list several names, so a substring is enough: "ubuntu:GNOME" matches
    // "gnome".
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String(name), Qt::CaseInsensitive);
}

// A variant that may hold another variant (the portal's Read wraps twice).
uint unwrap(QVariant value) {
    // Peels off as many layers as there are, so the Read reply and the change signal can share
    // this function. A value that is not a number ends as 0, which maps to unknown.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt();
}

// The weights add up to 1, so black gives 0 and white gives 1.
double luminance(const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); }

}  // namespace

namespace PanelColours {

std::optional<QColor> xembedTrayForeground() {
    // The interface is null when Qt does not run on X11, for example on Wayland, and the answer is
    // then none.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const xcb_atom_t selection = Xcb::internAtom(c, "_NET_SYSTEM_TRAY_S0", true);
    if (selection == XCB_ATOM_NONE)
        return std::nullopt;
    // The tray manager is whichever window owns this selection. The reply is allocated with malloc
    // and belongs to the caller, so the window id is copied out before it is freed; a null reply
    // counts as no tray.
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const xcb_window_t tray = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(owner);
    if (tray == XCB_WINDOW_NONE)
        return std::nullopt;
    const std::vector<quint32> colours = Xcb::readCardinals(c, tray, Xcb::internAtom(c, "_NET_SYSTEM_TRAY_COLORS"), 12);
    // The foreground's red, green and blue come first, so three values are enough. The shift keeps
    // the high byte: 0xffff becomes 255.
    if (colours.size() < 3)
        return std::nullopt;
    // 16 bits per channel.
    return QColor::fromRgb(int(colours[0] >> 8), int(colours[1] >> 8), int(colours[2] >> 8));
}

Scheme fromAppearanceSetting(uint value) {
    return value == 1 ? Scheme::dark : value == 2 ? Scheme::light : Scheme::unknown;
}

Scheme fromGnomeColorScheme(const QString& output) {
    const QString value = output.trimmed();
    // gsettings prints strings with their quotes, so these are part of the comparison. Other
    // values, such as 'default', give unknown.
    if (value == QLatin1String("'prefer-dark'"))
        return Scheme::dark;
    if (value == QLatin1String("'prefer-light'"))
        return Scheme::light;
    return Scheme::unknown;
}

Scheme fromKdeGlobals(const QString& path) {
    if (!QFileInfo::exists(path))
        return Scheme::unknown;
    QSettings settings(path, QSettings::IniFormat);
    // The window background of the scheme says it best; its name otherwise.
    const QStringList rgb = settings.value(QStringLiteral("Colors:Window/BackgroundNormal")).toStringList();
    // QSettings splits the comma-separated value into a list. A background of 35,38,41 has a
    // luminance of about 0.15 and counts as dark.
    if (rgb.size() >= 3) {
        const QColor background(rgb[0].trimmed().toInt(), rgb[1].trimmed().toInt(), rgb[2].trimmed().toInt());
        return luminance(background) < 0.5 ? Scheme::dark : Scheme::light;
    }
    // QSettings reads the [General] group's keys as top-level keys.
    const QString name = settings.value(QStringLiteral("ColorScheme")).toString();
    if (name.isEmpty())
        return Scheme::unknown;
    // A name without "dark" counts as light: BreezeDark is dark, BreezeClassic light.
    return name.contains(QLatin1String("dark"), Qt::CaseInsensitive) ? Scheme::dark : Scheme::light;
}

}  // namespace PanelColours

using PanelColours::Scheme;

ColourScheme::ColourScheme(QObject* parent) : QObject(parent) {
    askPortal();
    if (desktopIs("gnome") || desktopIs("unity") || desktopIs("budgie"))
        askGnome();
}

// The order holds whichever answer arrives first. A portal value of 0 is stored as unknown and so
// lets the next source decide. The KDE file is read again on every call, with no changed signal of
// its own.
Scheme ColourScheme::scheme() const {
    if (portal_ != Scheme::unknown)
        return portal_;
    if (gnome_ != Scheme::unknown)
        return gnome_;
    if (desktopIs("kde"))
        return PanelColours::fromKdeGlobals(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                            QStringLiteral("/kdeglobals"));
    return Scheme::unknown;
}

void ColourScheme::askPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the read is sent, so a change between the two is not missed. The slot is
    // matched by its signature text, which must stay in step with the declaration.
    bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalSettings, QStringLiteral("Read"));
    read << appearance << colorScheme;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *call;
        // Without a portal or without this setting, portal_ keeps its value and changed is not
        // emitted.
        if (reply.isError())
            return;
        portal_ = PanelColours::fromAppearanceSetting(unwrap(QVariant::fromValue(reply.value())));
        Q_EMIT changed();
    });
}

void ColourScheme::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    // The signal reports every setting the portal knows, not just this one.
    if (group != appearance || key != colorScheme)
        return;
    portal_ = PanelColours::fromAppearanceSetting(unwrap(QVariant::fromValue(value)));
    Q_EMIT changed();
}

// Asked once, from the constructor; later changes to the GNOME key are not followed here.
void ColourScheme::askGnome() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty())
        return;
    auto* process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            return;
        gnome_ = PanelColours::fromGnomeColorScheme(QString::fromUtf8(process->readAllStandardOutput()));
        Q_EMIT changed();
    });
    // A failed start emits no finished, so the process must be released here. After a crash both
    // handlers run, and a second deleteLater does no harm.
    connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(program, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), colorScheme});
}
