/*
 * Keeps a menu's preset items in step with the store. The store's signals and the menu's opening
 * all lead to refresh, which copies the preset list into shown_ and rewrites the items by
 * position. A click goes the other way: the item's slot picks a preset from shown_ and hands it to
 * MenuActions. Items are added or hidden but not removed, so a slot stays a plain position in the
 * list.
 */
#include "shell/PresetsMenu.h"

#include "model/Store.h"
#include "shell/MenuActions.h"

#include <QMenu>
#include <QPointer>

namespace {

// Menu texts treat "&" as a mnemonic marker; a preset's name is shown as is.
QString menuText(const QString& name) {
    QString text = name;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

PresetsMenu::PresetsMenu(Store& store, QMenu* menu) : QObject(menu), store_(store), menu_(menu) {
    separator_ = menu_->addSeparator();
    save_ = menu_->addAction(QStringLiteral("Save as Preset..."));
    connect(save_, &QAction::triggered, this, [this] {
        // The desktop look as the menu showed it, before the prompt opens.
        QPointer<Store> store = &store_;
        const std::optional<Look> desktop = store_.desktop();
        const bool motion = store_.appliedMotion();
        MenuActions::deferred([store, desktop, motion] {
            if (store)
                MenuActions::saveDesktopAsPreset(*store, desktop, motion);
        });
    });
    connect(menu_, &QMenu::aboutToShow, this, &PresetsMenu::refresh);
    connect(&store_, &Store::presetsChanged, this, &PresetsMenu::refresh);
    connect(&store_, &Store::desktopChanged, this, &PresetsMenu::refresh);
    connect(&store_, &Store::appliedMotionChanged, this, &PresetsMenu::refresh);
    refresh();
}

QMenu* PresetsMenu::make(Store& store, QWidget* parent) {
    auto* menu = new QMenu(parent);
    new PresetsMenu(store, menu);
    return menu;
}

QAction* PresetsMenu::presetAction(size_t index) {
    while (presetActions_.size() <= index) {
        auto* action = new QAction(menu_);
        action->setCheckable(true);
        const size_t slot = presetActions_.size();
        // The slot is captured, not the preset, so one item can stand for different presets over
        // time. A copy is passed on because applying may change the store, whose signals make
        // refresh replace shown_ during the call.
        connect(action, &QAction::triggered, this, [this, slot] {
            if (slot < shown_.size())
                MenuActions::applyPresetToDesktop(store_, Preset(shown_[slot]));
            // Qt has already toggled the checkable item by now; this puts the mark back to what
            // the store says.
            refresh();
        });
        menu_->insertAction(separator_, action);
        presetActions_.push_back(action);
    }
    return presetActions_[index];
}

void PresetsMenu::refresh() {
    shown_ = store_.presets();
    const std::optional<Look>& desktop = store_.desktop();
    for (size_t i = 0; i < shown_.size(); ++i) {
        const Preset& preset = shown_[i];
        QAction* action = presetAction(i);
        action->setText(menuText(preset.name));
        action->setChecked(desktop && *desktop == preset.look && store_.appliedMotion() == preset.motion);
        action->setVisible(true);
    }
    // Going from five presets to three hides items 3 and 4, ready for reuse.
    for (size_t i = shown_.size(); i < presetActions_.size(); ++i)
        presetActions_[i]->setVisible(false);
    separator_->setVisible(!shown_.empty());
    save_->setEnabled(desktop.has_value());
}
