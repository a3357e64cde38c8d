/*
 * Stacks four knobs and a switch, each tied to one field of Look through a LookBindings::field
 * binding on the store. The column keeps no values of its own. It does not listen to the store
 * either, so whoever changes the look elsewhere has to call refresh() for the controls to follow.
 */
#include "editor/color/ToneColumn.h"

#include "editor/LookBindings.h"
#include "editor/controls/Knob.h"
#include "editor/controls/ToggleRow.h"
#include "model/Store.h"

#include <QVBoxLayout>

ToneColumn::ToneColumn(Store& store, QWidget* parent) : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    // The initial values (a double click) are the default look's.
    const Look defaults;
    knobs_[0] = new Knob(QStringLiteral("Shift"), LookBindings::field(store, &Look::offset), {0.0f, 1.0f},
                         defaults.offset, std::nullopt, false, this);
    knobs_[1] = new Knob(QStringLiteral("Contrast"), LookBindings::field(store, &Look::contrast), {0.5f, 3.0f},
                         defaults.contrast, std::nullopt, false, this);
    knobs_[2] = new Knob(QStringLiteral("Grain"), LookBindings::field(store, &Look::grain), {0.0f, 0.3f},
                         defaults.grain, std::nullopt, false, this);
    knobs_[3] = new Knob(QStringLiteral("Vignette"), LookBindings::field(store, &Look::vignette), {0.0f, 1.0f},
                         defaults.vignette, std::nullopt, false, this);
    invert_ = new ToggleRow(QStringLiteral("Invert"), LookBindings::field(store, &Look::invert), this);
    // The array order is the order on screen and also the numbering of knob(): 0 is Shift and 3 is
    // Vignette, so moving an entry changes both.
    for (Knob* knob : knobs_)
        stack->addWidget(knob);
    stack->addWidget(invert_);
}

void ToneColumn::refresh() {
    for (Knob* knob : knobs_)
        knob->refresh();
    invert_->refresh();
}
