#pragma once

#include "model/Look.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The observable state of the edge panel: its mode, the hover of the handle
// and of the quick column's rows, the open editor's height and the editor's
// selected tab. Each member has one change signal, sent only when a set
// really changes the value. Nothing of it is saved. Main thread only.
class EdgeState final : public QObject {
    Q_OBJECT
public:
    enum class Mode { handle, quick, open };
    Q_ENUM(Mode)

    // The panel is always this wide; the editor at most this high.
    static constexpr qreal panelWidth = 372;
    static constexpr qreal maximumPanelHeight = 720;
    // The panel is 40 points taller than the editor it holds.
    static constexpr qreal panelPadding = 40;
    static constexpr qreal defaultPanelHeight = 700;

    // The quick column: rows start this far below the handle's bottom and are
    // this far apart; there are this many.
    static constexpr qreal quickRowsOffset = 10;
    static constexpr qreal quickRowPitch = 36;
    static constexpr int quickRowCount = 5;

    explicit EdgeState(QObject* parent = nullptr);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool hovering() const { return hovering_; }
    void setHovering(bool hovering);
    std::optional<int> quickHover() const { return quickHover_; }
    void setQuickHover(std::optional<int> row);
    qreal panelHeight() const { return panelHeight_; }
    void setPanelHeight(qreal height);
    int editorTab() const { return editorTab_; }
    void setEditorTab(int tab);

    // The rectangle of `mode` inside a panel of `panelSize` whose handle sits
    // on `edge`, origin at the panel's top left. `openHeight` is the editor's
    // height (used by mode open only).
    static QRectF frame(Mode mode, Edge edge, const QSizeF& panelSize, qreal openHeight);
    // The same with this state's panelHeight.
    QRectF frame(Mode mode, Edge edge, const QSizeF& panelSize) const {
        return frame(mode, edge, panelSize, panelHeight_);
    }

    // The editor height for a screen whose visible area is `visibleHeight`
    // points high: 40 less, at most 720, and never below 0 on a tiny screen.
    static qreal panelHeightFor(qreal visibleHeight);

    // The quick-column row under a point `depthBelowTop` points below the top
    // of a panel `panelHeight` high: none above the first row (on the handle)
    // and none below the last one. Whether the point is inside the column at
    // all is the caller's test.
    static std::optional<int> quickRowAt(qreal depthBelowTop, qreal panelHeight);

    // A rectangle of the panel (top-left origin) in screen coordinates, for a
    // panel whose frame on the screen is `panelFrame`. Screen coordinates
    // have their origin at the top left here too, so this is a translation.
    static QRectF onScreen(const QRectF& rect, const QRectF& panelFrame) {
        return rect.translated(panelFrame.topLeft());
    }

Q_SIGNALS:
    void modeChanged(EdgeState::Mode mode);
    void hoveringChanged(bool hovering);
    void quickHoverChanged(std::optional<int> row);
    void panelHeightChanged(qreal height);
    void editorTabChanged(int tab);

private:
    Mode mode_ = Mode::handle;
    bool hovering_ = false;
    std::optional<int> quickHover_;
    qreal panelHeight_ = defaultPanelHeight;
    int editorTab_ = 0;
};
