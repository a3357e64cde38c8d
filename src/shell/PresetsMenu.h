#pragma once

#include "model/Look.h"

#include <QObject>

#include <vector>

class QAction;
class QMenu;
class Store;

// The presets menu: one item per preset, checked when the desktop shows its
// look with its motion, then "Save as Preset...". Its items live as long as
// the menu and are refreshed in place before it opens and whenever the store
// changes, so a host that caches the menu never shows stale items.
class PresetsMenu final : public QObject {
    Q_OBJECT
public:
    // Fills `menu` (which owns this object).
    PresetsMenu(Store& store, QMenu* menu);

    QMenu* menu() const { return menu_; }
    void refresh();

    // A new menu for `store` with its own items; the caller owns it.
    static QMenu* make(Store& store, QWidget* parent = nullptr);

private:
    QAction* presetAction(size_t index);

    Store& store_;
    QMenu* menu_;
    // One item per preset shown; items beyond the list are hidden, never
    // deleted (one of them may be firing right now).
    std::vector<QAction*> presetActions_;
    std::vector<Preset> shown_;
    QAction* separator_;
    QAction* save_;
};
