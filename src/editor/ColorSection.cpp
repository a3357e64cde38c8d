/*
 * Creates the Color tab's content as a ColorTab over the store.
 */
#include "editor/ColorSection.h"

#include "editor/color/ColorTab.h"

QWidget* makeColorSection(Store& store, QWidget* parent) { return new ColorTab(store, parent); }
