#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;
class QTimer;

// The tray item: the brand mark tinted for the panel, the tooltip
// "Tobrenvalt" and the status menu, which a left click opens too. When no
// tray is there at start the program keeps running and shows the item as
// soon as one appears.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    explicit StatusItem(QMenu* menu, QObject* parent = nullptr);

    QSystemTrayIcon* trayIcon() const { return tray_; }
    bool isShown() const { return shown_; }

    // Tints the mark again (the palette changed).
    void updateIcon();

Q_SIGNALS:
    void shown();

private:
    void showWhenTrayAvailable();

    QMenu* menu_;
    QSystemTrayIcon* tray_;
    QTimer* poll_;
    bool shown_ = false;
};
