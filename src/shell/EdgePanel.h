#pragma once

#include "shell/EdgeRoot.h"

#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <QWidget>

#include <optional>

// The edge panel: a frame at the screen's edge, laid out whole by its root
// view, seen through a frameless, translucent window above other windows, on
// every workspace and out of the taskbar and pager. The window covers only
// the part of the frame that is drawn (the handle, the quick column with its
// tips, the whole frame for the editor) and moves and resizes with it: some
// compositors ignore the input shape of XWayland windows, and there a window
// takes every click inside it. Where the shape is honoured the window also
// takes the pointer only inside its input region. It takes keyboard focus
// only when allowed (the open editor) and never asks for it. Without a
// compositor, transparent pixels would show black, so the window is also cut
// to what its root view draws. With nothing drawn it is not shown at all.
class EdgePanel final : public QWidget {
    Q_OBJECT
public:
    EdgePanel(EdgeState& state, Store& store, EdgeActions actions, const QRect& frame);
    ~EdgePanel() override;

    EdgeRoot* root() const { return root_; }

    // The whole panel on the screen, as its root view lays it out.
    QRect frame() const { return frame_; }
    // The part of the frame the window covers right now (frame coordinates).
    QRect windowArea() const { return area_; }

    // The part that takes the pointer, in panel coordinates; set again on the
    // native window whenever that is made anew.
    void setInputRegion(const QRegion& region);
    QRegion inputRegion() const { return input_; }
    // The same in the window's own coordinates.
    QRegion windowInputRegion() const;

    void setTakesFocus(bool takes);
    bool takesFocus() const { return !windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus); }

    // Shows the panel above other windows without taking focus.
    void front();
    // Hides it until the next front().
    void orderOut();
    bool isOrderedFront() const { return ordered_; }
    // Gives the panel keyboard focus when it takes focus at all and the last
    // press went to it (as a click on the handle does); otherwise the window
    // manager gives it focus at the first click into it.
    void makeKey();

    // True when the window is cut to what is drawn (no compositor).
    bool cutsToDrawing() const { return cutToDrawing_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyNativeState();
    void applyBounding();
    void applyInput();
    // Moves and resizes the window to what is drawn: it grows at once and
    // shrinks once no animation runs.
    void fitToDrawing();
    void placeWindow();

    EdgeRoot* root_;
    QPointer<QWindow> watched_;
    QRect frame_;
    QRect area_;
    QRegion input_;
    bool cutToDrawing_;
    bool ordered_ = false;
    unsigned long lastPressTime_ = 0;  // the server time of the last press on the window
    double lastPressAt_ = -1;          // and when it came, on the media clock
};
