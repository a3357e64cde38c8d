/*
 * Lists the stored presets as tiles and applies, renames, deletes or saves them. refresh() copies
 * the store's list into shown_ and builds the grid from it, so a tile's index refers to shown_ and
 * not to the store. Clicks apply a preset directly, while the context menu and the prompts are put
 * off by one event-loop turn through the scheduler. The static actions take just the store and
 * change its list inside editPresets().
 */
#include "editor/tabs/PresetsSection.h"

#include "editor/FadingText.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/Press.h"
#include "editor/tabs/TileGrid.h"
#include "model/Store.h"
#include "platform/Scheduler.h"
#include "platform/Symbol.h"
#include "shell/Prompts.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int sectionSpacing = 10;

// Runs `work` on the store one event-loop turn from now, if the store is
// still there.
void laterOnStore(Store& store, std::function<void(Store&)> work) {
    // A guarded pointer turns null when the store is destroyed, so work still waiting by then is
    // dropped.
    QPointer<Store> target(&store);
    Scheduler::shared().after(0, [target, work = std::move(work)] {
        if (target)
            work(*target);
    });
}

// Centres the plus sign, the gap and the title as one group, which is why the title is measured
// before anything is drawn.
void paintSaveLabel(QPainter& painter, const QRectF& rect) {
    const QFont font = ControlStyle::font(11, QFont::DemiBold);
    const QString title = QStringLiteral("Save as preset");
    const qreal box = Symbol::boxSide(10);
    const qreal gap = 6;
    const QFontMetricsF metrics(font);
    const qreal x = rect.center().x() - (box + gap + metrics.horizontalAdvance(title)) / 2;
    Symbol::paint(painter, QStringLiteral("plus"), QPointF(x + box / 2, rect.center().y()), 10,
                  SymbolWeight::semibold, Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText() with a point takes the baseline, not the top. With an ascent of 11 and a descent
    // of 3 the baseline lies 4 below the centre, so the text spans 7 above to 7 below it.
    painter.drawText(QPointF(x + box + gap, rect.center().y() + (metrics.ascent() - metrics.descent()) / 2), title);
}

}  // namespace

const QString PresetsSection::emptyCaption =
    QStringLiteral("Keeps the shape, colours, dither and every slider, ready to switch to from the tray.");
const QString PresetsSection::filledCaption = QStringLiteral("Right-click a preset to rename or delete it.");

PresetsSection::PresetsSection(Store& store, QWidget* parent) : TabSection(store, sectionSpacing, parent) {
    grid_ = new TileGrid(this);
    grid_->setOnTap([this](int index) {
        if (index >= 0 && index < int(shown_.size()))
            selectPreset(shown_[size_t(index)]);
    });
    grid_->setOnContextMenu([this](int index, QPoint global) {
        if (index < 0 || index >= int(shown_.size()))
            return;
        QPointer<PresetsSection> self(this);
        // Copied because a refresh may replace shown_ before the deferred call runs, and the index
        // could then mean another preset.
        const Preset preset = shown_[size_t(index)];
        Scheduler::shared().after(0, [self, preset, global] {
            if (self)
                self->popUpMenu(preset, global);
        });
    });
    column()->addWidget(grid_);

    save_ = makeRowButton(&paintSaveLabel, [this] { laterOnStore(this->store(), &PresetsSection::saveAsPreset); },
                          this);
    save_->setAccessibleName(QStringLiteral("Save as preset"));
    column()->addWidget(save_);

    caption_ = new FadingText(ControlStyle::font(11), ControlStyle::white(0.62), this);
    column()->addWidget(caption_);

    // All three matter here: the look and the motion decide which tile is selected, and the preset
    // list decides which tiles exist.
    for (auto signal : {&Store::lookChanged, &Store::motionChanged, &Store::presetsChanged})
        connect(&store, signal, this, &PresetsSection::refreshIfActive);
}

void PresetsSection::refresh() {
    // Taken together with the cells built below, so that tile n and shown_[n] are the same preset
    // when a tap arrives.
    shown_ = store().presets();
    const Look& look = store().look();
    const bool motion = store().motion();
    const bool held = picturesHeld();
    std::vector<Look> batch;
    for (const Preset& preset : shown_)
        batch.push_back(preset.look);
    fetchPictures(batch);
    std::vector<TileGrid::Cell> cells;
    for (const Preset& preset : shown_) {
        TileGrid::Cell cell;
        cell.label = preset.name;
        // Both must match, so two presets with the same look but different motion are not selected
        // together. Exact duplicates are.
        cell.selected = look == preset.look && motion == preset.motion;
        if (!held)
            cell.image = pictureFor(preset.look);
        cell.placeholder = QStringLiteral("square");
        cells.push_back(std::move(cell));
    }
    grid_->show(cells);
    caption_->setText(shown_.empty() ? emptyCaption : filledCaption, false);
}

void PresetsSection::selectPreset(const Preset& preset) {
    store().commitLook(preset.look);
    store().setMotion(preset.motion);
}

// Opens the menu with popup(), which returns at once; the choice arrives later through the
// triggered signals. The handlers therefore capture the store and a copy of the preset, not the
// section or the caller's reference.
void PresetsSection::popUpMenu(const Preset& preset, const QPoint& global) {
    if (QMenu* open = menu())
        open->close();
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed, and menu_, a guarded pointer, then becomes null without
    // any clean-up here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Store& store = this->store();
    connect(menu->addAction(QStringLiteral("Rename...")), &QAction::triggered, menu, [&store, preset] {
        // Renaming is put off by a turn because its prompt waits for an answer, and the menu's own
        // handler should return first. Deleting asks nothing, so it runs directly.
        laterOnStore(store, [preset](Store& s) { renamePreset(s, preset); });
    });
    connect(menu->addAction(QStringLiteral("Delete")), &QAction::triggered, menu,
            [&store, preset] { deletePreset(store, preset); });
    menu_ = menu;
    menu->popup(global);
}

// Does nothing if the prompt yields no name or if the preset was changed or removed while it was
// open.
void PresetsSection::renamePreset(Store& store, const Preset& preset) {
    const std::optional<QString> name = promptForName(QStringLiteral("Rename preset"), preset.name);
    if (!name)
        return;
    // The list may have changed while the prompt was open: only the entry
    // that still equals the preset in every field is renamed.
    const std::vector<Preset>& presets = store.presets();
    const auto found = std::find(presets.begin(), presets.end(), preset);
    if (found == presets.end())
        return;
    // Kept as an index because the search ran over presets() while the edit is made on the list
    // that editPresets() passes in; an iterator of the first need not belong to the second.
    const size_t index = size_t(found - presets.begin());
    store.editPresets([&](std::vector<Preset>& list) { list[index].name = *name; });
}

// Matches by id alone, unlike renamePreset(), so a preset renamed since the menu opened is still
// deleted. If the id is gone, the list stays as it was.
void PresetsSection::deletePreset(Store& store, const Preset& preset) {
    store.editPresets([&](std::vector<Preset>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Preset& p) { return p.id == preset.id; }),
                   list.end());
    });
}

// Suggests the current look's title as the name. The new entry goes to the end of the list under a
// fresh id, so presets that share a name can still be told apart when one is deleted.
void PresetsSection::saveAsPreset(Store& store) {
    const std::optional<QString> name = promptForName(QStringLiteral("Save as preset"), store.look().title());
    if (!name)
        return;
    // The working look and motion as they are when the prompt returns.
    Preset preset{QUuid::createUuid(), *name, store.look(), store.motion()};
    store.editPresets([&](std::vector<Preset>& list) { list.push_back(preset); });
}
