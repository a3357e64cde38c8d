#pragma once

#include <QWidget>

class BuiltinSwatches;

// "More palettes": the caption, then every group of built-in palettes in
// catalogue order, each its name above a grid of its swatches in the
// editor's three columns. One stack, 8 points apart; nothing folds.
class MorePalettes final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;
    static constexpr int rowSpacing = 10;
    static constexpr int groupPaddingAbove = 4;

    MorePalettes(BuiltinSwatches& builtins, QWidget* parent = nullptr);
};
