#pragma once

#include <QFont>

// The interface's own typeface (Inter, bundled with the program) for the
// panels the program draws itself. Menus and alerts keep the desktop's font.
namespace Fonts {
// Inter at `pixelSize` logical pixels and `weight`; the application's default
// family if the bundled files cannot be loaded.
QFont interfaceFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// The family name interfaceFont uses.
QString interfaceFamily();
// Modak (bundled) at `pixelSize`, the display face of the first-run titles;
// the interface font if the bundled file cannot be loaded.
QFont titleFont(int pixelSize);
QString titleFamily();
}  // namespace Fonts
