#pragma once

#include "shell/EdgeState.h"
#include "ui/AnimatedValue.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>

class HandleGlyph;
class QuickActions;
class Store;

// What the panel's views ask of the edge controller.
struct EdgeActions {
    std::function<void(EdgeState::Mode)> setMode;
    std::function<void()> showPresetsMenu;
};

// The edge panel's content: the dark shape of the current mode with its
// shadow, the round handle with the live miniature, the quick column, and the
// slot that holds the editor in mode open. Every change between the modes is
// animated (the shape with a spring, the parts with fades). Built once per
// panel and updated in place from the edge state and the store.
class EdgeRoot final : public QWidget {
    Q_OBJECT
public:
    // Makes the editor inside `slot` with `close` as its close action; the
    // editor's own code installs it. Without one the slot stays empty.
    using EditorFactory = std::function<QWidget*(QWidget* slot, std::function<void()> close)>;
    static EditorFactory& editorFactory();
    // The slot's boolean property that is true while the editor is drawn
    // through the fade's opacity effect (its change reaches the slot's event
    // filters as a DynamicPropertyChange).
    static constexpr const char* fadingProperty = "fading";

    EdgeRoot(EdgeState& state, Store& store, EdgeActions actions, QWidget* parent = nullptr);
    ~EdgeRoot() override;

    HandleGlyph* handle() const { return handle_; }
    QuickActions* quickActions() const { return quick_; }
    QWidget* editorSlot() const { return editorSlot_; }
    QWidget* editor() const { return editor_; }

    // The editor's close action and the handle's action.
    void closeEditor();
    void handleTapped();

    // The shape as drawn right now (animated), in this view's coordinates.
    QRectF shapeRect() const;
    qreal cornerRadius() const { return radius_.value(); }
    qreal shapeOpacity() const { return shapeOpacity_.value(); }
    // Everything drawn right now, without shadows: the shape, the visible
    // hover tip. Empty while nothing shows.
    QRegion drawnRegion() const;
    // The part of this view a window must show now: what is drawn and what
    // the current mode will draw, with their shadows; all of it while the
    // editor shows (its tips and menus may reach anywhere in it). Empty while
    // nothing shows.
    QRect windowArea() const;
    // True while the shape or the editor moves or fades.
    bool isAnimating() const;

    // The panel's dark fill (grey 0.035), what the open editor lies on.
    static QColor shapeFill();

    static constexpr double modeSpringResponse = 0.42;
    static constexpr double modeSpringDamping = 0.8;

Q_SIGNALS:
    // The drawn region may have changed (a frame of an animation).
    void drawnAreaChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isHidden() const;
    QRectF modeRect(EdgeState::Mode mode) const;
    void layoutChildren();
    void modeChanged(bool animated);
    void visibilityChanged(bool animated);
    void openEditor();
    void editorOpacityChanged();
    void discardEditor();
    void animationFrame();

    EdgeState& state_;
    Store& store_;
    EdgeActions actions_;
    HandleGlyph* handle_;
    QuickActions* quick_;
    QWidget* editorSlot_;
    QPointer<QWidget> editor_;

    AnimatedValue shapeX_, shapeY_, shapeW_, shapeH_, radius_;
    AnimatedValue shapeOpacity_{1};
    AnimatedValue editorOpacity_{0};
};
