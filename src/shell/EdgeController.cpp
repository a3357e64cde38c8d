/*
 * Runs the panel at the screen edge as a machine of three modes: a resting handle, a quick column
 * and the open editor. Pointer moves are gathered into track(), which updates the hover state and
 * starts or stops the delayed collapse; presses elsewhere lead to clickOutsideAt(). Mode changes
 * go through setMode(), which resets what belonged to the old mode and builds or removes the panel
 * as needed. The panel is disposable: the mode lives in state_ and survives a rebuild. Delayed
 * tasks hold guarded pointers and check the state again when they fire.
 */
#include "shell/EdgeController.h"

#include "model/Store.h"
#include "platform/AppPresence.h"
#include "platform/Clock.h"
#include "platform/PointerSource.h"
#include "platform/WaylandSession.h"
#include "platform/X11Windows.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "render/Wallpaper.h"
#include "shell/AppDelegate.h"
#include "shell/EdgePanel.h"
#include "shell/RetiredWidgets.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWindow>

namespace {

using Mode = EdgeState::Mode;

// The first screen's visible area; Qt lists the primary screen first.
std::optional<QRect> systemVisibleFrame() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first()->availableGeometry();
}

// Half-open, as the pointer's pixel either lies in a rectangle or not.
bool containsPoint(const QRectF& rect, const QPointF& point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

// Grows all four sides, so a rectangle 10 wide grown by 2 becomes 14 wide.
QRectF grown(const QRectF& rect, qreal by) { return rect.adjusted(-by, -by, by, by); }

}  // namespace

EdgeController& EdgeController::shared() {
    static EdgeController* controller = [] {
        // Not a child of the application: its panel is a top-level widget,
        // which the application deletes itself at exit, and a widget deleted
        // after that (as the application's children are) crashes.
        auto* c = new EdgeController({}, nullptr);
        EdgeService::setShared(c);
        c->paceMiniature();
        // The hooks can hold the bare pointer because this controller is never deleted.
        Wallpaper::panelHooks() = {[c] { c->orderPanelOut(); }, [c](bool wasRegular) { c->restoreAfterModal(wasRegular); }};
        return c;
    }();
    return *controller;
}

EdgeController::EdgeController(Environment environment, QObject* parent)
    : environment_(std::move(environment)) {
    setParent(parent);
    // Whatever the environment leaves empty is filled in here, so the rest of the class can call
    // these functions without checking them.
    store_ = environment_.store ? environment_.store : &Store::shared();
    pointer_ = environment_.pointer ? environment_.pointer : &PointerSource::shared();
    if (!environment_.visibleFrame)
        environment_.visibleFrame = systemVisibleFrame;
    if (!environment_.makePresetsMenu)
        environment_.makePresetsMenu = [] { return AppDelegate::makePresetsMenu(); };
    if (!environment_.panelPlaceable)
        environment_.panelPlaceable = [] { return SessionCompositor::current().panel; };
    connect(&state_, &EdgeState::modeChanged, this, &EdgeService::modeChanged);
    // The hidden handle passes every click through at once, also when the
    // shell does not change the mode.
    connect(store_, &Store::handleHiddenChanged, this, [this] { track(); });
}

void EdgeController::paceMiniature() {
    QPointer<EdgeController> self = this;
    // The renderer asks for this state whenever it wants it, possibly after the controller is
    // gone; it then gets a default state.
    Renderer::edgePanelState() = [self] {
        if (!self)
            return EdgePanelState{};
        return EdgePanelState{self->state_.mode() == Mode::handle, self->state_.hovering()};
    };
}

EdgeController::~EdgeController() {
    cancelCollapse();
    forgetPendingPress();
    if (presetsMenu_)
        presetsMenu_->deleteLater();
    // Deleted directly, since nothing will run later on this controller's behalf.
    if (panel_)
        delete panel_.data();
}

void EdgeController::install() {
    rebuildPanel();
    installMonitors();
}

void EdgeController::installMonitors() {
    // Connecting twice would run each slot twice per event.
    if (monitorsInstalled_)
        return;
    monitorsInstalled_ = true;
    connect(pointer_, &PointerSource::moved, this, &EdgeController::queueTrack);
    connect(pointer_, &PointerSource::pressed, this, &EdgeController::pressed);
    connect(pointer_, &PointerSource::released, this, &EdgeController::released);
}

void EdgeController::queueTrack() {
    // Many events can arrive in one turn; one look at the pointer is enough.
    if (trackQueued_)
        return;
    trackQueued_ = true;
    QPointer<EdgeController> self = this;
    Scheduler::shared().after(0, [self] {
        if (!self)
            return;
        // Cleared before tracking, so a move that arrives during track() can queue another look.
        self->trackQueued_ = false;
        self->track();
    });
}

void EdgeController::pressed(const QPoint& at) {
    if (state_.mode() == Mode::handle)
        return;  // nothing to collapse
    const QWindow* window = panel_ ? panel_->windowHandle() : nullptr;
    // A null window matches no top-level window, so without a panel its region plays no part.
    if (!pressIsInAnotherApplication(at, window, panel_ ? panel_->windowInputRegion() : QRegion()))
        return;
    if (pressIsOnTrayIcon(at))
        return;
    if (trayIcon_.drawnByHost && trayIcon_.drawnByHost()) {
        // The press may be on our icon in the host's panel; the host says so
        // only after the release. Decide then.
        forgetPendingPress();
        pendingPress_ = at;
        return;
    }
    clickOutsideAt(at);
}

void EdgeController::released() {
    // A second release during the grace period does not restart it.
    if (!pendingPress_ || (pendingPressWork_ && pendingPressWork_->isPending()))
        return;
    QPointer<EdgeController> self = this;
    // If trayIconActivated() comes within this time, the press was on our icon and is dropped;
    // otherwise it counts as a click outside.
    pendingPressWork_ = Scheduler::shared().after(trayActivationGrace, [self] {
        if (!self || !self->pendingPress_)
            return;
        // Copied first, because forgetPendingPress() empties the optional it is read from.
        const QPoint at = *self->pendingPress_;
        self->forgetPendingPress();
        self->clickOutsideAt(at);
    });
}

void EdgeController::trayIconActivated() { forgetPendingPress(); }

void EdgeController::forgetPendingPress() {
    pendingPress_.reset();
    if (pendingPressWork_)
        pendingPressWork_->cancel();
    pendingPressWork_.reset();
}

bool EdgeController::pressIsOnTrayIcon(const QPoint& at) const {
    const QRect icon = trayIcon_.geometry ? trayIcon_.geometry() : QRect();
    // An invalid rectangle means the icon's place is not known, so the press is not taken to be on
    // it.
    return icon.isValid() && icon.contains(at);
}

bool EdgeController::pressIsInAnotherApplication(const QPoint& at, const QWindow* shaped, const QRegion& shapedInput) {
    // A press while a popup is open belongs to that popup, wherever it lands.
    if (QApplication::activePopupWidget())
        return false;
    // The server knows best: also windows Qt does not place on the desktop,
    // such as the tray icon embedded in a panel.
    if (X11Windows::ownWindowAt(at))
        return false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Such windows let the press through to whatever lies below.
        if (!window->isVisible() || window->flags().testFlag(Qt::WindowTransparentForInput))
            continue;
        // The panel's window is larger than the part that takes input. A press on the rest passes
        // through it, so only the region counts, moved here into the window's own coordinates.
        if (window == shaped) {
            if (shapedInput.contains(at - window->geometry().topLeft()))
                return false;
            continue;
        }
        if (window->frameGeometry().contains(at))
            return false;
    }
    return true;
}

// The editor may stand anywhere, but the handle and the quick column need a session that can place
// the panel at the edge.
bool EdgeController::panelWanted() const { return state_.mode() == Mode::open || environment_.panelPlaceable(); }

void EdgeController::rebuildPanel() {
    if (!isInstalled())
        return;
    // Done before the checks below, so with no screen or no wanted panel the old one does not
    // linger.
    teardownPanel();
    const std::optional<QRect> visible = environment_.visibleFrame();
    if (!visible)
        return;
    // Set even if no panel follows, so the state has the right height for the current screen.
    state_.setPanelHeight(EdgeState::panelHeightFor(visible->height()));
    if (!panelWanted())
        return;
    const int height = int(state_.panelHeight() + EdgeState::panelPadding);
    const int width = int(EdgeState::panelWidth);
    // On the right edge, an area starting at 0 and 1920 wide with a panel 300 wide gives x = 1620.
    const int x = store_->edge() == Edge::left ? visible->x() : visible->x() + visible->width() - width;
    // Centres the panel: an area from y = 30, 1050 high, with a panel 650 high gives 30 + 200 =
    // 230.
    const int y = visible->y() + (visible->height() - height) / 2;

    QPointer<EdgeController> self = this;
    EdgeActions actions{[self](Mode mode) {
                            if (self)
                                self->setMode(mode);
                        },
                        [self] {
                            if (self)
                                self->showPresetsMenu();
                        }};
    panel_ = new EdgePanel(state_, *store_, std::move(actions), QRect(x, y, width, height));
    applyFocus();
    // Set before the panel comes to the front, so its empty parts do not catch clicks even for a
    // moment.
    panel_->setInputRegion(inputRegion());
    panel_->front();
    // The mode survives a rebuild; the open editor takes focus again.
    if (state_.mode() == Mode::open)
        panel_->makeKey();
    // The pointer may already be over the new panel without moving.
    track();
}

void EdgeController::teardownPanel() {
    if (!panel_)
        return;
    // No live renderer may outlive its panel's use, even while the widgets
    // wait for deletion.
    for (PassthroughView* view : panel_->findChildren<PassthroughView*>()) {
        view->setPaused(true);
        view->setDelegate(nullptr);
    }
    EdgePanel* old = panel_;
    // Cleared before retiring, so nothing reaches the old panel through this controller. It is not
    // deleted on the spot because a mode change can come from one of the panel's own actions, with
    // its code still running.
    panel_ = nullptr;
    RetiredWidgets::retire(old);
}

void EdgeController::orderPanelOut() {
    // Only hides the panel; restoreAfterModal() brings the same one back.
    if (panel_)
        panel_->orderOut();
}

void EdgeController::applyFocus() {
    // Only the editor takes keyboard focus, so the handle and the column do not draw typing away
    // from other windows.
    if (panel_)
        panel_->setTakesFocus(state_.mode() == Mode::open);
}

void EdgeController::cancelCollapse() {
    if (collapseWork_)
        collapseWork_->cancel();
    collapseWork_.reset();
}

void EdgeController::setMode(Mode mode) {
    // A collapse or a press waiting from the old mode must not act on the new one.
    cancelCollapse();
    forgetPendingPress();
    // Leaving the editor gives up unfinished draft stops; setting open again while it is open
    // keeps them.
    if (state_.mode() == Mode::open && mode != Mode::open)
        store_->cancelDraftStops();
    // A running peek survives only a change to quick; peek() sets its own deadline after calling
    // this.
    if (mode != Mode::quick)
        peekUntil_.reset();
    // The column may collapse only after the pointer has been in it once, so one opened away from
    // the pointer stays until then.
    pointerEntered_ = false;
    state_.setMode(mode);
    state_.setHovering(false);
    state_.setQuickHover(std::nullopt);
    // Where the panel cannot stand at the edge it comes and goes with the editor.
    if (isInstalled() && !panel_ && panelWanted())
        rebuildPanel();
    else if (panel_ && !panelWanted())
        teardownPanel();
    applyFocus();
    if (mode == Mode::open && panel_)
        panel_->makeKey();
    // Runs last, as the panel, its region and the hover state all depend on the new mode.
    track();
}

QRectF EdgeController::panelFrame() const { return panel_ ? QRectF(panel_->frame()) : QRectF(); }

QRectF EdgeController::screenRect(Mode mode) const {
    if (!panel_)
        return {};
    const QRectF frame = panelFrame();
    // The state gives a rectangle within the panel; it is moved here to screen coordinates.
    return EdgeState::onScreen(state_.frame(mode, store_->edge(), frame.size()), frame);
}

QRegion EdgeController::inputRegion() const {
    const Mode mode = state_.mode();
    // An empty region makes the whole panel pass clicks through.
    if (!panel_ || (mode == Mode::handle && store_->handleHidden()))
        return {};
    const QRectF rect = state_.frame(mode, store_->edge(), panelFrame().size());
    // Rounded outwards to whole pixels: a left side at 10.4 becomes 10 and a right side at 15.4
    // becomes 16.
    return QRegion(grown(rect, hitMargin).toAlignedRect());
}

void EdgeController::track() {
    const QPoint pointer = pointer_->position();
    const Mode mode = state_.mode();
    bool inside = false;
    if (panel_) {
        panel_->setInputRegion(inputRegion());
        // A hidden handle never counts as hovered, even with the pointer right on it.
        if (!(mode == Mode::handle && store_->handleHidden()))
            inside = containsPoint(grown(screenRect(mode), hitMargin), pointer);
    }
    switch (mode) {
    case Mode::handle:
        state_.setHovering(inside);
        return;
    case Mode::quick: {
        std::optional<int> row;
        // Rows are measured from the panel's top, so the pointer's screen position is shifted
        // first.
        if (inside)
            row = EdgeState::quickRowAt(pointer.y() - panelFrame().top(), panelFrame().height());
        state_.setQuickHover(row);
        // Until the deadline passes the column neither collapses nor notes that the pointer came
        // in; the row highlight still follows.
        if (peekUntil_ && *peekUntil_ > Clock::shared().mediaNow())
            return;
        if (inside) {
            // Coming back in time stops a collapse that was already counting down.
            pointerEntered_ = true;
            cancelCollapse();
        } else if (pointerEntered_) {
            scheduleCollapse();
        }
        return;
    }
    case Mode::open:
        // The editor ignores where the pointer is; it closes by a press outside or a mode change.
        return;
    }
}

void EdgeController::scheduleCollapse() {
    // A pending collapse is not restarted, so moves outside the column cannot put it off for ever.
    if (collapseWork_ && collapseWork_->isPending())
        return;
    QPointer<EdgeController> self = this;
    collapseWork_ = Scheduler::shared().after(collapseDelay, [self] {
        if (self)
            self->collapseIfOutside();
    });
}

bool EdgeController::presetsMenuOpen() const { return presetsMenu_ && presetsMenu_->isVisible(); }

void EdgeController::collapseIfOutside() {
    collapseWork_.reset();
    // The menu beside the column holds it open; its closing tracks again.
    if (presetsMenuOpen())
        return;
    if (state_.mode() != Mode::quick)
        return;
    // The pointer is read afresh, as it may have returned without a move having been handled yet.
    if (!containsPoint(grown(screenRect(Mode::quick), hitMargin), pointer_->position()))
        setMode(Mode::handle);
}

void EdgeController::clickOutside() { clickOutsideAt(pointer_->position()); }

void EdgeController::clickOutsideAt(const QPoint& at) {
    const Mode mode = state_.mode();
    if (mode == Mode::handle)
        return;
    // Tests the rectangle without hitMargin, unlike track(). With no panel the rectangle is empty,
    // so the mode goes back to the handle.
    if (!containsPoint(screenRect(mode), at))
        setMode(Mode::handle);
}

void EdgeController::peek(double seconds) {
    if (!environment_.panelPlaceable())
        return;  // no handle to show the column beside
    // Comes before the deadline is set. Its own track() cannot collapse the column, since
    // setMode() has just cleared pointerEntered_.
    setMode(Mode::quick);
    const double until = Clock::shared().mediaNow() + seconds;
    peekUntil_ = until;
    QPointer<EdgeController> self = this;
    // This task is never cancelled; the deadline tells whose it is. A peek of 3 seconds at time 10
    // sets 13, and one of 5 seconds at time 11 sets 16: the first task then finds 16 instead of 13
    // and does nothing.
    Scheduler::shared().after(seconds, [self, until] {
        if (self)
            self->peekExpired(until);
    });
}

void EdgeController::peekExpired(double until) {
    // Only the peek that set this deadline ends here; a later peek or a mode
    // change has its own.
    if (state_.mode() != Mode::quick || peekUntil_ != until)
        return;
    peekUntil_.reset();
    // Treats the pointer as having been inside, so track() starts the collapse at once if it is
    // elsewhere. If it is over the column, the column stays until it leaves.
    pointerEntered_ = true;
    track();
}

void EdgeController::restoreAfterModal(bool wasRegular) {
    // The program goes back to being an accessory only if it was one before the modal window.
    if (!wasRegular)
        AppPresence::shared().setPolicy(AppPresence::Policy::accessory);
    if (panel_) {
        panel_->front();
        if (state_.mode() == Mode::open)
            panel_->makeKey();
    }
    track();
}

void EdgeController::showPresetsMenu() {
    // Asking again replaces a menu that is still there, so two are never open together.
    if (presetsMenu_) {
        presetsMenu_->close();
        presetsMenu_->deleteLater();
    }
    const QRectF quick = screenRect(Mode::quick);
    QMenu* menu = environment_.makePresetsMenu();
    if (!menu)
        return;
    presetsMenu_ = menu;
    const QSize size = menu->sizeHint();
    // The menu opens towards the middle of the screen with a gap of 6. On the right edge, a column
    // starting at 1800 and a menu 200 wide give x = 1594.
    const qreal x = store_->edge() == Edge::right ? quick.left() - size.width() - 6 : quick.right() + 6;
    // Its top 80 points above the column's bottom.
    const qreal y = quick.bottom() - 80;
    QPointer<EdgeController> self = this;
    // The menu held the column open while the pointer was on it. The look at the pointer is
    // queued, because this signal comes just before the menu is really hidden.
    connect(menu, &QMenu::aboutToHide, this, [self, menu] {
        menu->deleteLater();
        if (self)
            self->queueTrack();
    });
    menu->popup(QPoint(qRound(x), qRound(y)));
}
