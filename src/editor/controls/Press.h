#pragma once

#include "editor/controls/ControlButton.h"

// The pressable style of the editor's tiles, swatch stripes, icon buttons,
// apply button and stop chips, and of the first run's footer buttons: the
// content shrinks to 0.95 about its centre while held, on a spring of
// response 0.2 s and damping 0.7, and springs back on release.
//
//     auto* apply = new Press(parent);
//     apply->setContentPainter([](QPainter& p, const QRectF& r) { ... });
//     apply->setAction([] { ... });
//     apply->setAccessibleName(QStringLiteral("Apply to desktop"));
//
// or subclass it and override paintContent() (Tile and IconButton do).
class Press : public ControlButton {
    Q_OBJECT
public:
    static constexpr qreal pressedScale = 0.95;
    static constexpr double springResponse = 0.2;
    static constexpr double springDamping = 0.7;

    explicit Press(QWidget* parent = nullptr);
};
