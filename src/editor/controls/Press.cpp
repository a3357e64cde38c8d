/*
 * Sets the held scale and spring of ControlButton from the class constants.
 */
#include "editor/controls/Press.h"

Press::Press(QWidget* parent) : ControlButton(parent) {
    setPressedScale(pressedScale);
    setPressSpring(springResponse, springDamping);
}
