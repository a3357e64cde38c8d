#pragma once

class QGridLayout;
class QWidget;

// The column layout of every grid in the editor's tabs: three equal columns
// that share the width, 6 points apart, with the given space between rows.
// Cells are added with addToEditorGrid in reading order.
namespace EditorGrid {

inline constexpr int columns = 3;
inline constexpr int columnSpacing = 6;

QGridLayout* make(int rowSpacing, QWidget* parent = nullptr);
// Puts `cell` at position `index` (row index / 3, column index % 3).
void add(QGridLayout* grid, QWidget* cell, int index);

}  // namespace EditorGrid
