#pragma once

#include "shell/EdgeRoot.h"

#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <QWidget>

#include <optional>

// The edge panel's window: frameless, translucent, above other windows, on
// every workspace and out of the taskbar and pager. It takes the pointer only
// inside its input region (everything else passes through to what lies
// below) and keyboard focus only when allowed (the open editor). Without a
// compositor, transparent pixels would show black, so the window is also cut
// to what its root view draws.
class EdgePanel final : public QWidget {
    Q_OBJECT
public:
    EdgePanel(EdgeState& state, Store& store, EdgeActions actions, const QRect& frame);
    ~EdgePanel() override;

    EdgeRoot* root() const { return root_; }

    // The part that takes the pointer, in panel coordinates; set again on the
    // native window whenever that is made anew.
    void setInputRegion(const QRegion& region);
    QRegion inputRegion() const { return input_; }

    void setTakesFocus(bool takes);
    bool takesFocus() const { return !windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus); }

    // Shows the panel above other windows without taking focus.
    void front();
    // Gives the panel keyboard focus (when it takes focus at all).
    void makeKey();

    // True when the window is cut to what is drawn (no compositor).
    bool cutsToDrawing() const { return cutToDrawing_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyNativeState();
    void applyBounding();

    EdgeRoot* root_;
    QPointer<QWindow> watched_;
    QRegion input_;
    bool cutToDrawing_;
};
