#pragma once


#include <vector>

class ColorActions;
class PaletteSwatch;
class QWidget;
struct Look;

// The swatches of the built-in palettes, wherever they stand (the core rows
// in the top grid, the others under "More palettes"): each carries the
// objectName "palette-<row>" that the editor scrolls to, and is selected while
// the working look has no custom colours and its palette is that row.
class BuiltinSwatches {
public:
    explicit BuiltinSwatches(ColorActions& actions);

    // Makes the swatch of built-in row `row`, chosen by a click.
    PaletteSwatch* make(int row, QWidget* parent);
    PaletteSwatch* swatch(int row) const;
    // Moves the selection to the look's palette (none with custom colours).
    void select(const Look& look);

    // The row that is selected for a look, or -1.
    static int selectedRow(const Look& look);

private:
    ColorActions& actions_;
    std::vector<PaletteSwatch*> swatches_;
    int selected_ = -1;
};
