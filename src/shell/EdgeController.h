#pragma once

#include "platform/Scheduler.h"
#include "shell/EdgePanel.h"
#include "shell/EdgeService.h"
#include "shell/EdgeState.h"

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include <functional>
#include <optional>

class PointerSource;
class QWindow;
class Store;

// The screen-edge handle: builds its panel, follows the pointer anywhere on
// the screen and moves between the modes handle, quick and open. Every mode
// change goes through setMode. Main thread only.
class EdgeController final : public EdgeService {
    Q_OBJECT
public:
    // What the controller works with; empty members take the program's own.
    struct Environment {
        Store* store = nullptr;            // Store::shared()
        PointerSource* pointer = nullptr;  // PointerSource::shared()
        // The first screen's visible area (without panels and docks), none
        // without a screen.
        std::function<std::optional<QRect>()> visibleFrame;
        // A new presets menu; the controller owns it while it is open.
        std::function<QMenu*()> makePresetsMenu;
        // Whether the compositor keeps a panel at the screen's edge, on top;
        // where it does not (it tiles or floats it), there is no handle and
        // the panel exists only while the editor is open. None: what the
        // session's signs say (SessionCompositor).
        std::function<bool()> panelPlaceable;
    };

    // The one controller of the program. Made on first use, it becomes the
    // shell's edge service, the renderer's source of the panel state and the
    // wallpaper's way of hiding the panel around save and open panels.
    static EdgeController& shared();

    explicit EdgeController(Environment environment, QObject* parent = nullptr);
    ~EdgeController() override;

    // Makes the renderer pace the handle's miniature from this controller's
    // mode and hover (the shared controller does so itself).
    void paceMiniature();

    EdgeState& state() { return state_; }
    const EdgeState& state() const { return state_; }
    EdgePanel* panel() const { return panel_; }
    Store& store() const { return *store_; }

    // The shell's calls.
    void install() override;
    void rebuildPanel() override;
    Mode mode() const override { return state_.mode(); }
    void setMode(Mode mode) override;
    void restoreAfterModal(bool wasRegular) override;
    void setTrayIcon(TrayIcon icon) override { trayIcon_ = std::move(icon); }
    void trayIconActivated() override;

    void teardownPanel();
    // Hides the panel (before a save or open panel); restoreAfterModal fronts it.
    void orderPanelOut();
    // Updates click-through, hover, the hovered row and the delayed collapse
    // from the pointer's position.
    void track();
    // A press in another program: collapses to the handle when it fell
    // outside the current mode's rectangle.
    void clickOutside();
    // Whether a press outside waits for the tray to say it was on our icon.
    bool isPressUndecided() const { return pendingPress_.has_value(); }
    void scheduleCollapse();
    void collapseIfOutside();
    // Opens the quick column for `seconds`.
    void peek(double seconds) override;
    // Pops the presets menu up beside the quick column.
    void showPresetsMenu();

    // Where a pending collapse, the peek and the pointer stand (for checks).
    bool isCollapsePending() const { return collapseWork_ && collapseWork_->isPending(); }
    std::optional<double> peekUntil() const { return peekUntil_; }
    bool pointerEntered() const { return pointerEntered_; }
    QMenu* presetsMenu() const { return presetsMenu_; }
    // The panel's frame on the screen; empty without a panel.
    QRectF panelFrame() const;
    // A mode's rectangle on the screen (not grown); empty without a panel.
    QRectF screenRect(Mode mode) const;
    // The part of the panel that takes the pointer, in panel coordinates.
    QRegion inputRegion() const;

    // How far around a mode's rectangle the panel still takes the pointer.
    static constexpr qreal hitMargin = 4;
    static constexpr double collapseDelay = 0.9;
    // How long after the release of a press the activation of a tray icon
    // drawn by another process may take to arrive.
    static constexpr double trayActivationGrace = 0.3;

    // Whether a press at `at` (desktop coordinates) went to another program:
    // no open popup of ours and no visible window of ours that takes input
    // there. `shaped` takes input only in `shapedInput` (its coordinates).
    static bool pressIsInAnotherApplication(const QPoint& at, const QWindow* shaped, const QRegion& shapedInput);

private:
    void installMonitors();
    // Whether a panel is wanted now: always where it can stand at the edge,
    // else only for the open editor.
    bool panelWanted() const;
    void queueTrack();
    void pressed(const QPoint& at);
    void released();
    bool pressIsOnTrayIcon(const QPoint& at) const;
    void clickOutsideAt(const QPoint& at);
    void forgetPendingPress();
    void peekExpired(double until);
    void applyFocus();
    void cancelCollapse();
    bool presetsMenuOpen() const;

    EdgeState state_;
    Store* store_;
    PointerSource* pointer_;
    Environment environment_;
    QPointer<EdgePanel> panel_;
    bool monitorsInstalled_ = false;
    bool trackQueued_ = false;
    DelayedTaskHandle collapseWork_;
    std::optional<double> peekUntil_;
    bool pointerEntered_ = false;
    QPointer<QMenu> presetsMenu_;
    TrayIcon trayIcon_;
    std::optional<QPoint> pendingPress_;
    DelayedTaskHandle pendingPressWork_;
};
