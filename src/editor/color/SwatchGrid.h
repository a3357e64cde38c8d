#pragma once

#include <QWidget>

#include <vector>

class AddSwatchCell;
class BuiltinSwatches;
class ColorActions;
class PaletteSwatch;
class QGridLayout;
struct Look;

// The Color tab's top grid: the twelve core palettes, the user's palettes
// ("Mine 1", "Mine 2", ...) and the dashed cell that starts a new palette,
// in the editor's three columns, 10 points between rows.
//
// Built once; when the user's palettes change, the cells change in place:
// the user's swatch at position n always stands for entry n (it is given new
// colours), cells are added for a longer list, and those past a shorter list
// are hidden and kept for later (never deleted, so a click running in one is
// never cut short).
class SwatchGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int coreCount = 12;
    static constexpr int rowSpacing = 10;

    SwatchGrid(ColorActions& actions, BuiltinSwatches& builtins, QWidget* parent = nullptr);

    // Follows the store's user palettes.
    void syncPalettes();
    // Selects the user's swatches equal to the look's custom colours.
    void syncSelection(const Look& look);

    int userCount() const { return userCount_; }
    PaletteSwatch* userSwatch(int index) const;
    AddSwatchCell* addCell() const { return add_; }

private:
    PaletteSwatch* makeUserSwatch(int index);

    ColorActions& actions_;
    QGridLayout* grid_;
    std::vector<PaletteSwatch*> user_;
    int userCount_ = 0;
    AddSwatchCell* add_;
};
