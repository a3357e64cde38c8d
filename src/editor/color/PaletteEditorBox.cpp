/*
 * Puts a stops strip, a colour field and three buttons in one box and keeps them in step with
 * ColorActions. The box stores no colours itself: clicks go out as calls on ColorActions, and its
 * stopChanged signal comes back into sync(), which has the children show the present stops. The
 * owner may also call sync() directly.
 */
#include "editor/color/PaletteEditorBox.h"

#include "editor/color/ColorActions.h"
#include "editor/color/StopsStrip.h"
#include "editor/controls/ColorField.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/SmallButton.h"
#include "ui/Shapes.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

PaletteEditorBox::PaletteEditorBox(ColorActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
    setObjectName(QStringLiteral("paletteEditor"));
    // The button callbacks hold this pointer and not the box, so the ColorActions object has to
    // outlive the buttons.
    ColorActions* act = &actions_;
    strip_ = new StopsStrip(actions_, this);
    field_ = new ColorField(actions_.selectedStopColor(), this);
    photo_ = new SmallButton(QStringLiteral("From photo"), false, [act] { act->coloursFromPhoto(); }, this);
    cancel_ = new SmallButton(QStringLiteral("Cancel"), false, [act] { act->cancelPaletteEdit(); }, this);
    save_ = new SmallButton(QStringLiteral("Save"), true, [act] { act->savePalette(); }, this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(photo_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);

    // The colour field reaches ColorField::overhang past its content on each
    // side for its hue knob, so it takes that much less of the padding.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding - ColorField::overhang, padding, padding - ColorField::overhang, padding);
    stack->setSpacing(spacing);
    auto* stripRow = new QHBoxLayout;
    // Gives the overhang back, as the button row does below, so that strip and buttons both start
    // the full 10 points of padding from the box's edge.
    stripRow->setContentsMargins(ColorField::overhang, 0, ColorField::overhang, 0);
    stripRow->addWidget(strip_);
    stack->addLayout(stripRow);
    stack->addWidget(field_);
    buttons->setContentsMargins(ColorField::overhang, 0, ColorField::overhang, 0);
    stack->addLayout(buttons);

    connect(&actions_, &ColorActions::stopChanged, this, &PaletteEditorBox::sync);
    // The signal reports later changes only; this call shows the draft that is already there.
    sync();
}

void PaletteEditorBox::sync() {
    strip_->sync();
    field_->setVisible(!actions_.stops().empty());
    field_->refresh();
}

// Draws the background only. Qt paints the child widgets afterwards, on top of it.
void PaletteEditorBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::fillRoundedRect(painter, rect(), radius, ControlStyle::white(0.05));
}
