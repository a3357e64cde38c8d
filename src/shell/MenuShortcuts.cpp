/*
 * Filters key presses on a root menu and its submenus, looks for the matching item from the root
 * down, then closes the menus and triggers it. Searching from the root lets a key work whichever
 * submenu has the focus.
 */
#include "shell/MenuShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace {

// The enabled item of `menu` or its submenus whose key is `pressed`.
QAction* actionFor(QMenu* menu, const QKeySequence& pressed) {
    for (QAction* action : menu->actions()) {
        // Skipping a disabled or hidden submenu item also rules out everything inside it.
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator())
            continue;
        if (QMenu* submenu = action->menu()) {
            if (QAction* found = actionFor(submenu, pressed))
                return found;
            continue;
        }
        // Only an exact match counts, so the first key of a multi-key shortcut does not run the
        // item.
        if (!action->shortcut().isEmpty() && action->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return action;
    }
    return nullptr;
}

void closeAll(QMenu* menu) {
    // Submenus close before the menu that holds them.
    for (QAction* action : menu->actions())
        if (action->menu())
            closeAll(action->menu());
    if (menu->isVisible())
        menu->close();
}

}  // namespace

void MenuShortcuts::install(QMenu* menu) { new MenuShortcuts(menu); }

MenuShortcuts::MenuShortcuts(QMenu* menu) : QObject(menu), root_(menu) { watch(menu); }

void MenuShortcuts::watch(QMenu* menu) {
    menu->installEventFilter(this);
    for (QAction* action : menu->actions())
        if (action->menu())
            watch(action->menu());
}

bool MenuShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !qobject_cast<QMenu*>(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier)
        return false;  // plain letters stay the menu's own (mnemonics, type-ahead)
    QAction* action = actionFor(root_, QKeySequence(key->keyCombination()));
    if (!action)
        return false;
    // The menus go first, so the action does not run with a popup still open.
    closeAll(root_);
    action->trigger();
    return true;
}
