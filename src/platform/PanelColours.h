#pragma once

#include <QColor>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <optional>

// What the desktop says about the colours of the panel that holds the tray,
// so a tray icon can be drawn to show on it.
namespace PanelColours {

// The icon colour an XEmbed tray asks for: the foreground of the tray
// manager's _NET_SYSTEM_TRAY_COLORS, when a tray sets it.
std::optional<QColor> xembedTrayForeground();

enum class Scheme { unknown, light, dark };

// Readers of the three places a desktop keeps its preference, exposed for
// tests: the freedesktop appearance setting's value (0 none, 1 dark, 2
// light), gsettings' output for GNOME's color-scheme, a kdeglobals file.
Scheme fromAppearanceSetting(uint value);
Scheme fromGnomeColorScheme(const QString& gsettingsOutput);
Scheme fromKdeGlobals(const QString& path);

}  // namespace PanelColours

// The desktop's colour-scheme preference: the freedesktop appearance setting
// (through the desktop portal, followed as it changes), else GNOME's
// color-scheme, else KDE's colour scheme. Read without blocking; `changed`
// says when an answer came or the setting moved.
class ColourScheme final : public QObject {
    Q_OBJECT
public:
    explicit ColourScheme(QObject* parent = nullptr);

    PanelColours::Scheme scheme() const;

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void askPortal();
    void askGnome();

    PanelColours::Scheme portal_ = PanelColours::Scheme::unknown;
    PanelColours::Scheme gnome_ = PanelColours::Scheme::unknown;
};
