#pragma once

class QWidget;
class Store;

// The Color tab's content: the swatch grid, the palette editor while a draft
// is open, the grouped built-in palettes and the tone controls. Built once per
// opening of the editor and updated in place from the store. Widgets the
// editor scrolls to carry their scroll id as objectName ("palette-N",
// "paletteEditor").
QWidget* makeColorSection(Store& store, QWidget* parent);
