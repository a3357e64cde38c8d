/*
 * Keeps a table of swatches by built-in row and moves a single selection among them. A click goes
 * only to ColorActions; the highlight moves when select() is called with the resulting look.
 */
#include "editor/color/BuiltinSwatches.h"

#include "editor/color/ColorActions.h"
#include "editor/controls/PaletteSwatch.h"
#include "model/Palette.h"
#include "model/Store.h"

BuiltinSwatches::BuiltinSwatches(ColorActions& actions)
    : actions_(actions), swatches_(size_t(Palette::builtInCount), nullptr), selected_(selectedRow(actions.store().look())) {}

int BuiltinSwatches::selectedRow(const Look& look) {
    if (look.custom || look.palette < 0 || look.palette >= Palette::builtInCount)
        return -1;
    return int(look.palette);
}

PaletteSwatch* BuiltinSwatches::make(int row, QWidget* parent) {
    // The click captures this pointer rather than the BuiltinSwatches object, so it is the
    // ColorActions that must still exist when a swatch is clicked.
    ColorActions* actions = &actions_;
    auto* swatch = new PaletteSwatch(Palette::builtIn()[size_t(row)], row == selected_,
                                     [actions, row] { actions->selectBuiltinPalette(row); }, parent);
    swatch->setObjectName(QStringLiteral("palette-%1").arg(row));
    swatches_[size_t(row)] = swatch;
    return swatch;
}

// Null for -1 and for a row not made yet. select() relies on this: going from row 3 to custom
// colours deselects 3 and finds nothing to select.
PaletteSwatch* BuiltinSwatches::swatch(int row) const {
    return row >= 0 && row < int(swatches_.size()) ? swatches_[size_t(row)] : nullptr;
}

void BuiltinSwatches::select(const Look& look) {
    const int row = selectedRow(look);
    if (row == selected_)
        return;
    if (PaletteSwatch* old = swatch(selected_))
        old->setSelected(false);
    if (PaletteSwatch* now = swatch(row))
        now->setSelected(true);
    selected_ = row;
}
