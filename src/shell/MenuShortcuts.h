#pragma once

#include <QObject>

class QMenu;

// Makes the keys shown beside a menu's items work while the menu (or one of
// its submenus) is open. Qt matches an action's shortcut only against the
// focused window's widgets, and an open popup menu is never that, so a key
// shown in a tray menu would otherwise do nothing. A matching key closes the
// menus and runs the item, as a click on it does.
class MenuShortcuts final : public QObject {
    Q_OBJECT
public:
    // Watches `menu` and the submenus it holds now; owned by `menu`.
    static void install(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuShortcuts(QMenu* menu);
    void watch(QMenu* menu);

    QMenu* root_;
};
