/*
 * Draws the panel's rounded shape and lays out the handle, the quick column and the editor slot
 * inside the frame. Signals from the state and the store lead to modeChanged or visibilityChanged,
 * which spring or jump the shape's values to their targets; those values report to animationFrame,
 * which repaints and tells the panel to refit its window. Clicks travel the other way: they only
 * call the actions, and the shape moves once the state reports its new mode. The editor is made on
 * opening and discarded when it has faded out.
 */
#include "shell/EdgeRoot.h"

#include "model/Store.h"
#include "shell/HandleGlyph.h"
#include "shell/QuickActions.h"
#include "shell/RetiredWidgets.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>

namespace {

using Mode = EdgeState::Mode;

// Shared by the open shape and the editor slot's mask, so that the editor's corners follow the
// drawn ones.
constexpr qreal openCornerRadius = 22;
// How far the shadows of the shape (blur 6, 4 down) and of the tips (blur 8,
// 3 down) reach beyond them, with room for a spring's overshoot.
constexpr qreal shadowReach = 18;
const QColor shapeBorder = QColor::fromRgbF(1, 1, 1, 0.09f);

// Half the width rounds the narrow modes fully at the ends: a rectangle 40 wide gets radius 20.
qreal cornerRadiusFor(Mode mode, const QRectF& rect) { return mode == Mode::open ? openCornerRadius : rect.width() / 2; }

// A region covering a painted path, for cutting the window to it.
QRegion regionOf(const QPainterPath& path) { return QRegion(path.toFillPolygon().toPolygon()); }

}  // namespace

QColor EdgeRoot::shapeFill() { return QColor::fromRgbF(0.035f, 0.035f, 0.035f); }

// Returns a reference, so the editor's maker can be assigned from outside. While it is empty,
// opening shows the slot without an editor.
EdgeRoot::EditorFactory& EdgeRoot::editorFactory() {
    static EditorFactory factory;
    return factory;
}

EdgeRoot::EdgeRoot(EdgeState& state, Store& store, EdgeActions actions, QWidget* parent)
    : QWidget(parent), state_(state), store_(store), actions_(std::move(actions)) {
    setAttribute(Qt::WA_TranslucentBackground);
    editorSlot_ = new QWidget(this);
    editorSlot_->hide();
    quick_ = new QuickActions(state_, store_,
                              {[this] {
                                   if (actions_.showPresetsMenu)
                                       actions_.showPresetsMenu();
                               },
                               [this] {
                                   if (actions_.setMode)
                                       actions_.setMode(Mode::open);
                               }},
                              this, this);
    handle_ = new HandleGlyph(this);
    handle_->setAction([this] { handleTapped(); });

    // Signals sent during construction reach no panel yet; EdgePanel fits its window itself once
    // the root has its geometry.
    for (AnimatedValue* value : {&shapeX_, &shapeY_, &shapeW_, &shapeH_, &radius_, &shapeOpacity_})
        value->setOnChange([this] { animationFrame(); });
    editorOpacity_.setOnChange([this] { editorOpacityChanged(); });
    connect(quick_, &QuickActions::drawnAreaChanged, this, &EdgeRoot::drawnAreaChanged);

    connect(&state_, &EdgeState::modeChanged, this, [this] { modeChanged(true); });
    // Hovering counts only in handle mode. modeChanged works it out again, because the mode can
    // change while the hovering flag stays the same.
    connect(&state_, &EdgeState::hoveringChanged, this,
            [this](bool hovering) { handle_->setHovered(hovering && state_.mode() == Mode::handle, true); });
    connect(&state_, &EdgeState::panelHeightChanged, this, [this] { modeChanged(false); });
    connect(&store_, &Store::handleHiddenChanged, this, [this] { visibilityChanged(true); });
    connect(&store_, &Store::edgeChanged, this, [this] {
        layoutChildren();
        modeChanged(false);
    });
    layoutChildren();
    modeChanged(false);
}

EdgeRoot::~EdgeRoot() = default;

// Hides QWidget::isHidden and means something else: the store's setting applies only in handle
// mode, so the quick column and the editor still appear with the handle hidden.
bool EdgeRoot::isHidden() const { return state_.mode() == Mode::handle && store_.handleHidden(); }

QRectF EdgeRoot::modeRect(Mode mode) const { return state_.frame(mode, store_.edge(), QSizeF(size())); }

// Where the shape is at this moment, possibly between two modes or past its target; modeRect gives
// the place where it comes to rest.
QRectF EdgeRoot::shapeRect() const { return {shapeX_.value(), shapeY_.value(), shapeW_.value(), shapeH_.value()}; }

void EdgeRoot::closeEditor() {
    if (actions_.setMode)
        actions_.setMode(Mode::handle);
}

void EdgeRoot::handleTapped() {
    if (actions_.setMode)
        actions_.setMode(state_.mode() == Mode::handle ? Mode::quick : Mode::open);
}

void EdgeRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
    modeChanged(false);
}

// Children are placed at their resting positions and do not follow the springs. The quick column
// starts below the handle, not at the top of its own rectangle: a handle from 300 to 360 puts it
// at 360 plus quickRowsOffset.
void EdgeRoot::layoutChildren() {
    const QRectF handle = modeRect(Mode::handle);
    const QRectF quick = modeRect(Mode::quick);
    const QRectF open = modeRect(Mode::open);
    const QPointF handleCentre = handle.center();
    handle_->move(qRound(handleCentre.x() - HandleGlyph::widgetSide / 2.0),
                  qRound(handleCentre.y() - HandleGlyph::widgetSide / 2.0));
    quick_->move(qRound(quick.x()), qRound(handle.bottom() + EdgeState::quickRowsOffset));
    quick_->setEdge(store_.edge());
    editorSlot_->setGeometry(open.toAlignedRect());
    // Editor content stays inside the rounded shape.
    editorSlot_->setMask(regionOf(Shapes::roundedRect(QRectF(QPointF(0, 0), open.size()), openCornerRadius)));
}

// Takes everything from the current state, so it can be called again without a mode change.
// Changes of size, edge or panel height jump, since only a real mode change should be seen moving.
void EdgeRoot::modeChanged(bool animated) {
    const Mode mode = state_.mode();
    const QRectF target = modeRect(mode);
    const qreal radius = cornerRadiusFor(mode, target);
    if (animated) {
        shapeX_.springTo(target.x(), modeSpringResponse, modeSpringDamping);
        shapeY_.springTo(target.y(), modeSpringResponse, modeSpringDamping);
        shapeW_.springTo(target.width(), modeSpringResponse, modeSpringDamping);
        shapeH_.springTo(target.height(), modeSpringResponse, modeSpringDamping);
        radius_.springTo(radius, modeSpringResponse, modeSpringDamping);
    } else {
        shapeX_.jumpTo(target.x());
        shapeY_.jumpTo(target.y());
        shapeW_.jumpTo(target.width());
        shapeH_.jumpTo(target.height());
        radius_.jumpTo(radius);
    }
    quick_->setShown(mode == Mode::quick, animated);
    if (mode == Mode::open)
        openEditor();
    else if (animated)
        editorOpacity_.animateTo(0, 0.08, CubicBezier::easeIn());
    else
        editorOpacity_.jumpTo(0);
    // Covers an editor left before its delayed fade-in began: its opacity is already 0, so the
    // fade-out may have no change to report.
    if (mode != Mode::open && editorOpacity_.value() <= 0)
        discardEditor();
    handle_->setHovered(mode == Mode::handle && state_.hovering(), animated);
    handle_->setAccessibleName(mode == Mode::handle ? QStringLiteral("Tobrenvalt") : QStringLiteral("Open editor"));
    handle_->setAccessibleDescription(mode == Mode::handle ? QStringLiteral("Shows quick actions")
                                                           : QStringLiteral("Opens the wallpaper editor"));
    visibilityChanged(animated);
}

// The shape stays in open mode but the handle's glyph goes. The closing animationFrame is needed
// even if no value has moved, because windowArea also depends on the mode and on the opacity's
// target.
void EdgeRoot::visibilityChanged(bool animated) {
    const bool hidden = isHidden();
    const double shown = hidden ? 0 : 1;
    if (animated)
        shapeOpacity_.springTo(shown, modeSpringResponse, modeSpringDamping);
    else
        shapeOpacity_.jumpTo(shown);
    handle_->setShown(!hidden && state_.mode() != Mode::open, animated);
    animationFrame();
}

void EdgeRoot::openEditor() {
    editorSlot_->show();
    editorSlot_->raise();
    // An editor still fading out is taken up again when the panel reopens, instead of being built
    // twice.
    if (!editor_ && editorFactory()) {
        editor_ = editorFactory()(editorSlot_, [this] { closeEditor(); });
        if (editor_) {
            editor_->setGeometry(editorSlot_->rect());
            editor_->show();
        }
    }
    editorOpacity_.animateTo(1, 0.25, CubicBezier::easeOut(), 0.12);
    // The value only starts moving after the delay: the editor is hidden
    // (drawn at its current opacity) from now on, not from then.
    editorOpacityChanged();
}

void EdgeRoot::editorOpacityChanged() {
    const qreal opacity = std::clamp(editorOpacity_.value(), 0.0, 1.0);
    // The slot owns its effect and deletes it when another or none is set, so the pointer is
    // fetched anew on each call.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(editorSlot_->graphicsEffect());
    if (editorOpacity_.isAnimating() && opacity < 1) {
        if (!effect) {
            effect = new QGraphicsOpacityEffect(editorSlot_);
            editorSlot_->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    } else if (effect) {
        // The effect draws through an offscreen picture: only while fading.
        editorSlot_->setGraphicsEffect(nullptr);
    }
    // Opaque widgets inside would punch holes through the fade (Qt does not
    // paint what lies under them): the editor reads this and stays clear.
    const bool fading = editorSlot_->graphicsEffect() != nullptr;
    if (editorSlot_->property(fadingProperty).toBool() != fading)
        editorSlot_->setProperty(fadingProperty, fading);
    // The mode test matters: openEditor calls this at opacity 0, and without it the new editor
    // would be discarded at once.
    if (opacity <= 0 && state_.mode() != Mode::open)
        discardEditor();
}

// One closing can come here from both modeChanged and editorOpacityChanged; the cleared pointer
// makes the second call harmless and lets the next opening build a new editor.
void EdgeRoot::discardEditor() {
    editorSlot_->hide();
    if (editor_) {
        // The editor may have a dialog of its own open right now.
        RetiredWidgets::retire(editor_);
        editor_ = nullptr;
    }
}

void EdgeRoot::animationFrame() {
    update();
    Q_EMIT drawnAreaChanged();
}

// Used to cut the window where there is no compositor, so it leaves out the shadows. Coordinates
// are the frame's; the panel shifts them to its window.
QRegion EdgeRoot::drawnRegion() const {
    QRegion region;
    if (shapeOpacity_.value() > 0.01) {
        const QRectF shape = shapeRect();
        region += regionOf(Shapes::roundedRect(shape, radius_.value()));
    }
    for (int i = 0; i < QuickActions::rowCount; ++i) {
        const QuickTip* tip = quick_->button(i)->tip();
        if (tip->isVisible() && tip->presence() > 0) {
            const QRectF capsule = tip->capsule();
            region += regionOf(Shapes::roundedRect(capsule, capsule.height() / 2));
        }
    }
    return region;
}

QRect EdgeRoot::windowArea() const {
    const Mode mode = state_.mode();
    if (mode == Mode::open || editorSlot_->isVisible())
        return rect();
    QRectF area;
    // The target counts too, so the window is already there when a hidden shape starts to appear.
    // Joining both rectangles gives the movement room: a shape at x 0 to 20 heading for 0 to 60
    // yields 0 to 60, then -18 to 78 with the shadow's reach, and the frame cuts the left side
    // back to 0.
    if (shapeOpacity_.value() > 0.01 || shapeOpacity_.target() > 0)
        area = modeRect(mode) | shapeRect();
    for (int i = 0; i < QuickActions::rowCount; ++i) {
        const QuickTip* tip = quick_->button(i)->tip();
        if (tip->isVisible() && tip->presence() > 0)
            area |= tip->capsule();
    }
    // An empty result makes the panel hide its window.
    if (area.isEmpty())
        return {};
    return area.adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach).toAlignedRect() & rect();
}

// The panel shrinks its window only when this is false; a value left out here could have its
// movement clipped.
bool EdgeRoot::isAnimating() const {
    for (const AnimatedValue* value : {&shapeX_, &shapeY_, &shapeW_, &shapeH_, &radius_, &shapeOpacity_, &editorOpacity_})
        if (value->isAnimating())
            return true;
    return false;
}

void EdgeRoot::paintEvent(QPaintEvent*) {
    // A spring may overshoot, and the painter takes opacities from 0 to 1 only.
    const qreal opacity = std::clamp(shapeOpacity_.value(), 0.0, 1.0);
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const Mode mode = state_.mode();
    const QRectF shape = shapeRect();
    const qreal radius = radius_.value();
    const ShadowStyle shadow{QColor::fromRgbF(0, 0, 0, mode == Mode::handle ? 0.22f : 0.3f),
                             mode == Mode::open ? 14.0 : 6.0, QPointF(0, 4), true};
    SoftShadow::paint(painter, shape, radius, shadow);
    Shapes::fillRoundedRect(painter, shape, radius, shapeFill());
    Shapes::strokeInside(painter, shape, radius, 1, shapeBorder);
}
