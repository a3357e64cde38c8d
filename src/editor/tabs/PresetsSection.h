#pragma once

#include "editor/tabs/TabSection.h"

#include <QPointer>

#include <vector>

class FadingText;
class Press;
#include <QMenu>
class TileGrid;

// The Presets tab: a tile per saved look in stored order (selected while
// both its look and its still-or-animated choice are the editor's), "Save as
// preset", and a caption. A click makes the preset the working look (with
// undo) and sets its motion; the context menu renames or deletes it.
//
// The menu and the name prompts open one event-loop turn after the click
// that asked for them and hold nothing of the editor, which may be gone when
// they return: they act on the store, looking their preset up again.
class PresetsSection final : public TabSection {
    Q_OBJECT
public:
    static const QString emptyCaption;
    static const QString filledCaption;

    explicit PresetsSection(Store& store, QWidget* parent = nullptr);

    TileGrid* grid() const { return grid_; }
    Press* saveButton() const { return save_; }
    FadingText* caption() const { return caption_; }
    // The open context menu; none while closed.
    QMenu* menu() const { return menu_ && menu_->isVisible() ? menu_.data() : nullptr; }

    // A tile's click.
    void selectPreset(const Preset& preset);
    // Opens the context menu of a tile at `global` now (a right click defers
    // this one turn).
    void popUpMenu(const Preset& preset, const QPoint& global);

    // The menu's and the button's actions, for the store alone.
    static void renamePreset(Store& store, const Preset& preset);
    static void deletePreset(Store& store, const Preset& preset);
    static void saveAsPreset(Store& store);

protected:
    void refresh() override;

private:
    TileGrid* grid_;
    Press* save_;
    FadingText* caption_;
    std::vector<Preset> shown_;
    QPointer<QMenu> menu_;
};
