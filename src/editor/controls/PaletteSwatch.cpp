/*
 * Shows a palette as two widgets: a SwatchStripes child that is the button, and the parent's name
 * row with its icons below. The parent holds the palette, selection and hover state, and the
 * stripes read it through swatch_ when they paint or list their actions, so a change of look has
 * to update both. Clicks on the stripes run through Press, while clicks on the icons are followed
 * here from press to release. The icons and the accessible actions end in the same runEdit() and
 * runDelete().
 */
#include "editor/controls/PaletteSwatch.h"

#include "editor/controls/ColorMath.h"
#include "editor/controls/ControlStyle.h"
#include "platform/Symbol.h"
#include "ui/Shapes.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

using ControlStyle::white;

namespace {

const QString editName = QStringLiteral("Edit");
const QString deleteName = QStringLiteral("Delete");

enum Icon { noIcon = 0, editIcon = 1, deleteIcon = 2 };

// Runs an action that may delete the swatch (a rebuilt grid).
void runGuarded(const std::function<void()>& action) {
    // The local copy keeps the callable alive: if the action deletes the swatch, the stored
    // function is destroyed while it is still running. An empty function does nothing.
    if (const auto copy = action)
        copy();
}

}  // namespace

// --- PaletteSwatch ----------------------------------------------------------

PaletteSwatch::PaletteSwatch(Palette palette, bool selected, std::function<void()> action, QWidget* parent)
    : PaletteSwatch(std::move(palette), selected, {}, {}, std::move(action), parent) {}

// The shorter constructor comes through here with both icon actions empty. stripes_ is the last
// member, so the state it reads is in place before it exists; as a child widget it is deleted with
// the swatch.
PaletteSwatch::PaletteSwatch(Palette palette, bool selected, std::function<void()> onEdit,
                             std::function<void()> onDelete, std::function<void()> action, QWidget* parent)
    : QWidget(parent),
      palette_(std::move(palette)),
      selected_(selected),
      onEdit_(std::move(onEdit)),
      onDelete_(std::move(onDelete)),
      stripes_(new SwatchStripes(this)) {
    setFixedHeight(fixedHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stripes_->setAction(std::move(action));
    stripes_->setAccessibleSelected(selected_);
    updateAccessibleName();
}

// Sits at the right end of the name row: at width 96 it covers x 78 to 96 and y 27 to 45.
QRectF PaletteSwatch::deleteIconRect() const {
    return {qreal(width() - iconSide), qreal(stripesHeight + spacing), qreal(iconSide), qreal(nameRowHeight)};
}

// At width 96 it covers x 56 to 74.
QRectF PaletteSwatch::editIconRect() const {
    // Side by side with the trash: the icon buttons' stack keeps its spacing.
    return deleteIconRect().translated(-(iconSide + 4), 0);
}

// Hides QWidget::setPalette(), which takes Qt's own QPalette. palette_ must be set first, since
// the accessible name is built from it.
void PaletteSwatch::setPalette(const Palette& palette) {
    palette_ = palette;
    updateAccessibleName();
    stripes_->update();
    update();
}

void PaletteSwatch::setSelected(bool selected) {
    // Comes before the early return, so the stripes get the state even when it is unchanged here.
    stripes_->setAccessibleSelected(selected);
    if (selected == selected_)
        return;
    selected_ = selected;
    stripes_->update();
    update();
}

void PaletteSwatch::setAction(std::function<void()> action) { stripes_->setAction(std::move(action)); }

void PaletteSwatch::setOnEdit(std::function<void()> onEdit) {
    onEdit_ = std::move(onEdit);
    // showsIcons() depends on onEdit_, so a hovered swatch may gain or lose its icons. It does not
    // look at onDelete_, so setOnDelete() needs no repaint.
    update();
}

void PaletteSwatch::setOnDelete(std::function<void()> onDelete) { onDelete_ = std::move(onDelete); }

void PaletteSwatch::updateAccessibleName() { stripes_->setAccessibleName(palette_.name + QStringLiteral(" palette")); }

void PaletteSwatch::runEdit() { runGuarded(onEdit_); }

void PaletteSwatch::runDelete() { runGuarded(onDelete_); }

void PaletteSwatch::setHover(bool hover) {
    if (hover == hover_)
        return;
    hover_ = hover;
    // Forgets a press on an icon, so one interrupted by hiding cannot be completed by a later
    // release.
    pressedIcon_ = noIcon;
    stripes_->update();
    update();
}

void PaletteSwatch::enterEvent(QEnterEvent* event) {
    setHover(true);
    QWidget::enterEvent(event);
}

void PaletteSwatch::leaveEvent(QEvent* event) {
    setHover(false);
    QWidget::leaveEvent(event);
}

void PaletteSwatch::hideEvent(QHideEvent* event) {
    setHover(false);
    QWidget::hideEvent(event);
}

void PaletteSwatch::resizeEvent(QResizeEvent* event) {
    stripes_->setGeometry(0, 0, width(), stripesHeight);
    QWidget::resizeEvent(event);
}

void PaletteSwatch::mousePressEvent(QMouseEvent* event) {
    pressedIcon_ = noIcon;
    if (event->button() == Qt::LeftButton && showsIcons()) {
        if (editIconRect().contains(event->position()))
            pressedIcon_ = editIcon;
        else if (deleteIconRect().contains(event->position()))
            pressedIcon_ = deleteIcon;
    }
    // Qt passes an ignored press on to the parent widget, so the name and the gaps do not swallow
    // clicks.
    if (pressedIcon_ == noIcon)
        event->ignore();
}

// Runs an action only when press and release fall on the same icon; sliding off cancels it.
// pressedIcon_ is cleared beforehand because the action may delete this swatch, so no member may
// be touched after it.
void PaletteSwatch::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = pressedIcon_;
    pressedIcon_ = noIcon;
    if (event->button() != Qt::LeftButton || pressed == noIcon || !showsIcons())
        return;
    if (pressed == editIcon && editIconRect().contains(event->position()))
        runEdit();
    else if (pressed == deleteIcon && deleteIconRect().contains(event->position()))
        runDelete();
}

void PaletteSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row(0, stripesHeight + spacing, width(), nameRowHeight);
    const bool icons = showsIcons();
    // The name gives way to the icons: at width 96 it ends at 52 while they show, and at 96
    // otherwise.
    const qreal textRight = icons ? editIconRect().left() - 4 : row.right();
    painter.setFont(ControlStyle::font(10, QFont::Medium));
    painter.setPen(white(selected_ ? 1.0 : 0.62));
    ControlStyle::drawElidedText(painter, QRectF(row.left(), row.top(), textRight - row.left(), row.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, palette_.name);
    if (icons) {
        const QColor tint = white(0.55);
        Symbol::paint(painter, QStringLiteral("pencil"), editIconRect().center(), 9, SymbolWeight::semibold, tint);
        Symbol::paint(painter, QStringLiteral("trash"), deleteIconRect().center(), 9, SymbolWeight::semibold, tint);
    }
}

// --- SwatchStripes ----------------------------------------------------------

SwatchStripes::SwatchStripes(PaletteSwatch* swatch) : Press(swatch), swatch_(swatch) {}

QStringList SwatchStripes::accessibleActionNames() const {
    QStringList names = Press::accessibleActionNames();
    if (swatch_->canEdit())
        names.append(editName);
    if (swatch_->canDelete())
        names.append(deleteName);
    return names;
}

// Matches the names that accessibleActionNames() adds; others go to Press, whose own names head
// that list.
void SwatchStripes::doAccessibleAction(const QString& name) {
    if (name == editName)
        swatch_->runEdit();
    else if (name == deleteName)
        swatch_->runDelete();
    else
        Press::doAccessibleAction(name);
}

// Uses the same rounded shape that paintStripes() fills, so a click in a cut-off corner misses.
bool SwatchStripes::hitTest(const QPointF& position) const {
    return Shapes::roundedRect(rect(), PaletteSwatch::radius).contains(position);
}

void SwatchStripes::paintContent(QPainter& painter, const QRectF& rect) {
    const std::vector<Rgb>& colours = swatch_->palette().hex;
    // Covers what paintStripes() reads: the colours, selection and hover. A new input to the
    // drawing has to be added here, or the old image stays.
    const size_t key = qHashMulti(qHashRange(colours.begin(), colours.end()), swatch_->isSelected(),
                                  swatch_->isHovered());
    cache_.draw(painter, rect, key, [this](QPainter& p, const QRectF& r) { paintStripes(p, r); });
}

void SwatchStripes::paintStripes(QPainter& painter, const QRectF& rect) {
    const QPainterPath shape = Shapes::roundedRect(rect, PaletteSwatch::radius);
    const std::vector<Rgb>& colours = swatch_->palette().hex;
    const auto count = qsizetype(colours.size());
    // Handled apart because the loop would set no stops, and Qt draws a gradient without stops
    // from black to white.
    if (count == 0) {
        painter.fillPath(shape, white(0.05));
    } else {
        // Equal stripes as one fill: a gradient whose colour changes
        // abruptly at each stripe's edge, so that the rounded shape is drawn
        // (and anti-aliased) once.
        QLinearGradient stripes(rect.topLeft(), rect.topRight());
        for (qsizetype i = 0; i < count; ++i) {
            const QColor colour = ColorMath::colourOf(colours[size_t(i)]);
            // Two stops hold each stripe's colour flat. With four colours, the second runs from
            // 0.25 to just under 0.5, where the third begins. The 1e-6 gap matters: setting a stop
            // at an occupied position replaces its colour, which would blend the stripes.
            stripes.setColorAt(qreal(i) / qreal(count), colour);
            stripes.setColorAt(std::max(qreal(i + 1) / qreal(count) - 1e-6, 0.0), colour);
        }
        painter.fillPath(shape, stripes);
    }
    // Selection wins over hover: a selected swatch keeps the same border under the pointer.
    if (swatch_->isSelected())
        Shapes::strokeInside(painter, rect, PaletteSwatch::radius, 1.5, white(0.95));
    else
        Shapes::strokeInside(painter, rect, PaletteSwatch::radius, 1, white(swatch_->isHovered() ? 0.25 : 0.08));
}
