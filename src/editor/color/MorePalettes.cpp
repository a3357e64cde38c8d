/*
 * Fills one vertical stack in the constructor and keeps no pointer to what it adds: a caption,
 * then for each group from Palette::groups() a name line and a grid of swatches. BuiltinSwatches
 * makes each swatch from its catalogue row.
 */
#include "editor/color/MorePalettes.h"

#include "editor/EditorGrid.h"
#include "editor/color/BuiltinSwatches.h"
#include "editor/color/TextLine.h"
#include "editor/controls/PaletteSwatch.h"
#include "editor/controls/ControlStyle.h"
#include "model/Palette.h"

#include <QGridLayout>
#include <QVBoxLayout>

using ControlStyle::white;

MorePalettes::MorePalettes(BuiltinSwatches& builtins, QWidget* parent) : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->addWidget(new TextLine(QStringLiteral("More palettes"), ControlStyle::font(10, QFont::DemiBold),
                                  white(0.45), 0, this));
    for (const Palette::Group& group : Palette::groups()) {
        stack->addWidget(
            new TextLine(group.name, ControlStyle::font(10, QFont::Medium), white(0.3), groupPaddingAbove, this));
        // The grid's swatches are children of this widget, so that a group
        // costs one layout and no widget of its own.
        QGridLayout* grid = EditorGrid::make(rowSpacing);
        // The row picks the palette from the catalogue; i is the cell in this group's own grid, so
        // each group starts again at cell 0.
        for (size_t i = 0; i < group.rows.size(); ++i)
            EditorGrid::add(grid, builtins.make(group.rows[i], this), int(i));
        // The grid was made without a parent; from here on the stack owns it.
        stack->addLayout(grid);
    }
}
