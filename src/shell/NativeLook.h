#pragma once

#include <QProxyStyle>

// The widgets' look on the desktop at hand. Qt already follows the desktop:
// its platform theme (GNOME's, KDE's, XFCE's, where installed) names the
// style, and Fusion stands in where none is. Fusion's menus differ from those
// desktops' in one way this program shows all the time: a check item that is
// off draws an empty box. Here it draws nothing, and one that is on draws a
// bare check mark, as GTK and Plasma menus do; exclusive choices keep
// Fusion's radio dot.
namespace NativeLook {

// Puts the menu fix over the application's style when that is Fusion.
// Call once, before the first menu is shown.
void apply();

}  // namespace NativeLook

class MenuCheckMarkStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
