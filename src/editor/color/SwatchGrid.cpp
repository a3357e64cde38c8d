/*
 * Keeps three runs of cells in one grid: the core palettes in cells 0 to 11, the user's palettes
 * from cell 12 on, and the add cell right behind the last of them. syncPalettes() follows the
 * store's list, while syncSelection() only updates the highlight for a given look. user_ holds
 * every swatch ever made and userCount_ how many of them are placed, so code that reads user_ must
 * respect that count.
 */
#include "editor/color/SwatchGrid.h"

#include "editor/EditorGrid.h"
#include "editor/color/AddSwatchCell.h"
#include "editor/color/BuiltinSwatches.h"
#include "editor/color/ColorActions.h"
#include "editor/controls/PaletteSwatch.h"
#include "model/Store.h"

#include <QGridLayout>

namespace {

Palette minePalette(int index, const std::vector<Rgb>& colours) {
    return Palette{ColorActions::mineName(index), colours, QString()};
}

// Compares by value, so two user palettes with equal colours are both shown as selected; a look
// without custom colours matches none.
bool sameColours(const Look& look, const std::vector<Rgb>& colours) { return look.custom && *look.custom == colours; }

}  // namespace

SwatchGrid::SwatchGrid(ColorActions& actions, BuiltinSwatches& builtins, QWidget* parent)
    : QWidget(parent), actions_(actions), grid_(EditorGrid::make(rowSpacing, this)) {
    for (int row = 0; row < coreCount; ++row)
        EditorGrid::add(grid_, builtins.make(row, this), row);
    add_ = new AddSwatchCell([actions = &actions_] { actions->newPalette(); }, this);
    syncPalettes();
}

PaletteSwatch* SwatchGrid::userSwatch(int index) const {
    return index >= 0 && index < userCount_ ? user_[size_t(index)] : nullptr;
}

// Starts without colours, which syncPalettes() fills in right after. The callbacks keep the index
// and not the palette, so they act on whatever entry is at that position when clicked.
PaletteSwatch* SwatchGrid::makeUserSwatch(int index) {
    ColorActions* actions = &actions_;
    return new PaletteSwatch(
        minePalette(index, {}), false, [actions, index] { actions->editCustomPalette(index); },
        [actions, index] { actions->deleteCustomPalette(index); },
        [actions, index] { actions->selectCustomPalette(index); }, this);
}

void SwatchGrid::syncPalettes() {
    const auto& palettes = actions_.store().customPalettes();
    const int count = int(palettes.size());
    while (int(user_.size()) < count)
        user_.push_back(makeUserSwatch(int(user_.size())));

    const Look& look = actions_.store().look();
    for (int index = 0; index < count; ++index) {
        PaletteSwatch* swatch = user_[size_t(index)];
        const std::vector<Rgb>& colours = palettes[size_t(index)];
        // Comparing colours is enough, since the name follows from the index, which never changes
        // for a swatch.
        if (swatch->palette().hex != colours)
            swatch->setPalette(minePalette(index, colours));
        swatch->setSelected(sameColours(look, colours));
    }
    // On the first call with no user palettes both counts are 0, but the add cell is not in the
    // grid yet; the indexOf() test lets that call go on and place it.
    if (count == userCount_ && grid_->indexOf(add_) >= 0)
        return;

    // The cells from the first changed position on take their new places.
    const int first = std::min(count, userCount_);
    // Everything from the first changed cell is taken out before anything is put back, so no two
    // widgets share a cell. Going from three palettes to two, swatch 2 leaves cell 14 and is
    // hidden, and the add cell moves from 15 to 14. removeWidget() leaves the widget itself alive,
    // and does nothing for a spare that is not in the grid.
    for (int index = first; index < int(user_.size()); ++index)
        grid_->removeWidget(user_[size_t(index)]);
    grid_->removeWidget(add_);
    for (int index = first; index < int(user_.size()); ++index) {
        PaletteSwatch* swatch = user_[size_t(index)];
        if (index < count) {
            EditorGrid::add(grid_, swatch, coreCount + index);
            swatch->show();
        } else {
            swatch->hide();
        }
    }
    EditorGrid::add(grid_, add_, coreCount + count);
    userCount_ = count;
}

// The second bound covers a store list that is already shorter than the placed swatches because
// syncPalettes() has not run yet.
void SwatchGrid::syncSelection(const Look& look) {
    const auto& palettes = actions_.store().customPalettes();
    for (int index = 0; index < userCount_ && index < int(palettes.size()); ++index)
        user_[size_t(index)]->setSelected(sameColours(look, palettes[size_t(index)]));
}
