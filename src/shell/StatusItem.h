#pragma once

#include <QObject>
#include <QRect>

#include <optional>

class ColourScheme;
class QColor;
class QMenu;
class QSystemTrayIcon;
class QTimer;

// The tray item: the brand mark tinted for the panel, the tooltip
// "Tobrenvalt" and the status menu, which a left click opens too, beside the
// icon where the tray says where that is; a second click closes it. When no
// tray is there at start the program keeps running and shows the item as
// soon as one appears.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    explicit StatusItem(QMenu* menu, QObject* parent = nullptr);

    QSystemTrayIcon* trayIcon() const { return tray_; }
    bool isShown() const { return shown_; }

    // Tints the mark again (the palette or the panel's colours changed).
    void updateIcon();

    // Where the icon is on the screen; empty when the tray does not say.
    QRect iconGeometry() const;
    // True when another process draws the icon (a StatusNotifier host); an
    // XEmbed tray shows a window of ours instead.
    bool isDrawnByHost() const;

    // Where a menu of `size` opens beside an icon at `icon` on a screen of
    // `screen`: away from the screen edge the tray stands on, the menu's
    // corner at the icon's, pushed inside the screen along that edge.
    static QPoint menuPosition(const QRect& icon, const QSize& size, const QRect& screen);

    // The time after a press closed the menu in which a click on the icon
    // counts as that same press.
    static constexpr double closingClick = 0.3;

Q_SIGNALS:
    void shown();
    // The tray reported a press on the icon: any activation, or the menu
    // opening from the tray.
    void activated();

private:
    void showWhenTrayAvailable();
    void openMenu();
    QColor tint() const;

    QMenu* menu_;
    QSystemTrayIcon* tray_;
    QTimer* poll_;
    ColourScheme* scheme_;
    bool shown_ = false;
    std::optional<double> menuClosedAt_;
};
