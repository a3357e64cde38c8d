#include "editor/tabs/TabSection.h"

#include "editor/LookBindings.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Press.h"
#include "model/Store.h"
#include "ui/Shapes.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int knobSpacing = 6;
constexpr qreal rowButtonRadius = 8;

}  // namespace

TabSection::TabSection(Store& store, int spacing, QWidget* parent) : QWidget(parent), store_(store) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(spacing);
}

void TabSection::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    if (active_)
        refresh();
}

void TabSection::refreshIfActive() {
    if (active_)
        refresh();
}

std::vector<Knob*> TabSection::addKnobs(std::initializer_list<KnobSpec> specs) {
    auto* knobs = new QVBoxLayout;
    knobs->setContentsMargins(0, 0, 0, 0);
    knobs->setSpacing(knobSpacing);
    std::vector<Knob*> made;
    for (const KnobSpec& spec : specs) {
        auto* knob = new Knob(QString::fromUtf8(spec.label), LookBindings::field(store_, spec.field),
                              {spec.lower, spec.upper}, spec.initial, spec.step, spec.logarithmic, this);
        connect(knob, &Knob::draggingChanged, this, [this](bool dragging) {
            heldBy_ += dragging ? 1 : -1;
            // The pictures the drag held back (not when the drag ended
            // because the editor is going away).
            if (!dragging && heldBy_ == 0 && isVisible())
                refreshIfActive();
        });
        knobs->addWidget(knob);
        made.push_back(knob);
    }
    column_->addLayout(knobs);
    return made;
}

Press* TabSection::makeRowButton(std::function<void(QPainter&, const QRectF&)> content, std::function<void()> action,
                                 QWidget* parent) {
    auto* button = new Press(parent);
    button->setFixedHeight(rowButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setContentPainter([content = std::move(content)](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::fillRoundedRect(painter, rect, rowButtonRadius, ControlStyle::white(0.07));
        content(painter, rect);
    });
    button->setAction(std::move(action));
    return button;
}
