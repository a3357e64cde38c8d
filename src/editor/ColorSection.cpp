#include "editor/ColorSection.h"

#include <QWidget>

// Until the Color tab is built its section is empty.
QWidget* makeColorSection(Store&, QWidget* parent) { return new QWidget(parent); }
