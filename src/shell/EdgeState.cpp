/*
 * Holds the edge panel's state and the geometry derived from it. Each setter goes through one
 * compare-and-store helper, so setting an equal value emits nothing, and slots that read back
 * during a signal already find the new value. The geometry functions are static and work from
 * their arguments alone; row lookup builds on the handle's rectangle, so moving the handle moves
 * the rows with it.
 */
#include "shell/EdgeState.h"

#include <algorithm>
#include <cmath>

namespace {

// Stores `value` and tells whether that changed anything.
template <class T>
bool assign(T& member, const T& value) {
    if (member == value)
        return false;
    member = value;
    return true;
}

}  // namespace

EdgeState::EdgeState(QObject* parent) : QObject(parent) {}

void EdgeState::setMode(Mode mode) {
    if (assign(mode_, mode))
        Q_EMIT modeChanged(mode);
}

void EdgeState::setHovering(bool hovering) {
    if (assign(hovering_, hovering))
        Q_EMIT hoveringChanged(hovering);
}

void EdgeState::setQuickHover(std::optional<int> row) {
    if (assign(quickHover_, row))
        Q_EMIT quickHoverChanged(row);
}

void EdgeState::setPanelHeight(qreal height) {
    if (assign(panelHeight_, height))
        Q_EMIT panelHeightChanged(height);
}

void EdgeState::setEditorTab(int tab) {
    if (assign(editorTab_, tab))
        Q_EMIT editorTabChanged(tab);
}

QRectF EdgeState::frame(Mode mode, Edge edge, const QSizeF& panelSize, qreal openHeight) {
    const qreal H = panelSize.height();
    QRectF rect;
    qreal margin = 12;  // from the screen edge
    switch (mode) {
    case Mode::handle:
        rect = QRectF(0, H / 2 - 18, 36, 36);
        break;
    case Mode::quick:
        // Starts 6 points above the handle, so the column encloses it.
        rect = QRectF(0, H / 2 - 24, 48, 240);
        margin = 6;
        break;
    case Mode::open:
        rect = QRectF(0, (H - openHeight) / 2, 312, openHeight);
        break;
    }
    // The margins differ so that handle and column share a centre line: 12 + 36 / 2 and 6 + 48 / 2
    // are both 30 from the edge.
    rect.moveLeft(edge == Edge::left ? margin : panelSize.width() - margin - rect.width());
    return rect;
}

qreal EdgeState::panelHeightFor(qreal visibleHeight) {
    // A visible area under 40 points would give a negative height.
    return std::max(std::min(visibleHeight - panelPadding, maximumPanelHeight), qreal(0));
}

std::optional<int> EdgeState::quickRowAt(qreal depthBelowTop, qreal panelHeight) {
    const QRectF handle = frame(Mode::handle, Edge::left, QSizeF(panelWidth, panelHeight), 0);
    // In a panel 740 high the handle ends at 388 and the rows start at 398, so a depth of 470
    // gives 72 / 36, row 2.
    const qreal d = depthBelowTop - (handle.bottom() + quickRowsOffset);
    // Written as a negation so that NaN is turned away too.
    if (!(d >= 0))
        return std::nullopt;
    const qreal row = std::floor(d / quickRowPitch);
    if (row > quickRowCount - 1)
        return std::nullopt;
    return int(row);
}
