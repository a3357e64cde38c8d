#pragma once

#include "editor/color/BuiltinSwatches.h"
#include "editor/color/ColorActions.h"
#include "editor/color/SwatchWarmer.h"

#include <QWidget>

class MorePalettes;
class PaletteEditorBox;
class PaletteSwatch;
class QVBoxLayout;
class Store;
class SwatchGrid;
class ToneColumn;

// The Color tab's content, 14 points apart: the swatch grid, the palette
// editor box while the store holds a palette draft, "More palettes" and the
// tone column.
//
// Built once per opening of the editor and updated in place from the store's
// signals: a new look moves the selection and the tone controls, a change of
// the user's palettes changes the grid's cells, and a draft shows the palette
// editor box at once (the editor scrolls to it on the next turn). Once it has
// been painted, the swatches not yet on screen draw their pictures in idle
// turns, so that scrolling only copies them.
class ColorTab final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 14;

    explicit ColorTab(Store& store, QWidget* parent = nullptr);

    ColorActions& actions() { return actions_; }
    SwatchGrid* swatchGrid() const { return grid_; }
    // None until the first palette edit of this opening.
    PaletteEditorBox* paletteEditor() const { return box_; }
    MorePalettes* morePalettes() const { return more_; }
    ToneColumn* toneColumn() const { return tone_; }
    // The swatch of a built-in row, in the top grid or under "More palettes".
    PaletteSwatch* builtinSwatch(int row) const { return builtins_.swatch(row); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void lookChanged();
    void draftChanged();

    Store& store_;
    ColorActions actions_;
    BuiltinSwatches builtins_;
    QVBoxLayout* stack_;
    SwatchGrid* grid_;
    PaletteEditorBox* box_ = nullptr;
    MorePalettes* more_;
    ToneColumn* tone_;
    SwatchWarmer warmer_;
};
