#include "editor/EditorGrid.h"

#include <QGridLayout>

namespace EditorGrid {

QGridLayout* make(int rowSpacing, QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(rowSpacing);
    // Equal stretch and a zero minimum make the columns share the width
    // equally whatever their cells ask for.
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
    }
    return grid;
}

void add(QGridLayout* grid, QWidget* cell, int index) {
    grid->addWidget(cell, index / columns, index % columns);
}

}  // namespace EditorGrid
