#include "shell/EdgePanel.h"

#include "platform/Clock.h"
#include "platform/X11Windows.h"

#include <QEvent>
#include <QInputEvent>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWindow>

namespace {

// How long after a press on the panel it may still take the keyboard.
constexpr double pressFocusWindow = 2.0;

}  // namespace

EdgePanel::EdgePanel(EdgeState& state, Store& store, EdgeActions actions, const QRect& frame)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      frame_(frame),
      cutToDrawing_(X11Windows::available() && !X11Windows::compositorActive()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Tobrenvalt"));
    root_ = new EdgeRoot(state, store, std::move(actions), this);
    root_->setGeometry(QRect(QPoint(0, 0), frame.size()));
    fitToDrawing();
    connect(root_, &EdgeRoot::drawnAreaChanged, this, [this] {
        fitToDrawing();
        applyBounding();
    });
}

EdgePanel::~EdgePanel() = default;

QRegion EdgePanel::windowInputRegion() const {
    return input_.translated(-area_.topLeft()) & QRect(QPoint(0, 0), area_.size());
}

void EdgePanel::setInputRegion(const QRegion& region) {
    fitToDrawing();
    if (region == input_ && windowHandle())
        return;
    input_ = region;
    applyInput();
}

void EdgePanel::applyInput() {
    if (windowHandle())
        X11Windows::setInputRegion(windowHandle(), windowInputRegion());
}

void EdgePanel::fitToDrawing() {
    const QRect wanted = root_->windowArea();
    QRect next = area_;
    if (!wanted.isEmpty() && !area_.contains(wanted))
        next = area_.isEmpty() ? wanted : area_.united(wanted);
    else if (!root_->isAnimating())
        next = wanted;
    if (next == area_ && (next.isEmpty() || geometry() == next.translated(frame_.topLeft())))
        return;
    area_ = next;
    placeWindow();
}

void EdgePanel::placeWindow() {
    if (area_.isEmpty()) {
        hide();
        return;
    }
    // The root keeps the frame's layout; the window is a view onto its part.
    root_->move(-area_.topLeft());
    setFixedSize(area_.size());
    setGeometry(area_.translated(frame_.topLeft()));
    applyInput();
    applyBounding();
    if (ordered_ && !isVisible()) {
        show();
        raise();
    }
}

void EdgePanel::setTakesFocus(bool takes) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
    if (flags == windowFlags())
        return;
    // Changed on the live window: setWindowFlags would hide it and make a
    // new native window.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) {
        window->setFlags(flags);
        applyNativeState();
        X11Windows::keepAbove(window);
    }
}

void EdgePanel::front() {
    ordered_ = true;
    if (area_.isEmpty())
        return;
    show();
    raise();
}

void EdgePanel::orderOut() {
    ordered_ = false;
    hide();
}

void EdgePanel::makeKey() {
    if (!takesFocus() || !windowHandle())
        return;
    // Never a request to the window manager (_NET_ACTIVE_WINDOW): refused,
    // it leaves the panel marked as demanding attention.
    if (lastPressAt_ >= 0 && Clock::shared().mediaNow() - lastPressAt_ < pressFocusWindow)
        X11Windows::takeFocusAfterPress(windowHandle(), lastPressTime_);
}

bool EdgePanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A new native window knows nothing of the states and shapes yet; it is
    // not mapped at this point, so the window manager reads them at mapping.
    if (event->type() == QEvent::WinIdChange) {
        // The same QWindow may also make its native window anew by itself.
        if (windowHandle() && windowHandle() != watched_) {
            watched_ = windowHandle();
            watched_->installEventFilter(this);
        }
        applyNativeState();
    }
    return handled;
}

bool EdgePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_) {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
            applyNativeState();
        // Once the map request has gone out: the window manager handles
        // requests in order, so the window is managed when this arrives.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { X11Windows::keepAbove(watched_); });
        if (event->type() == QEvent::MouseButtonPress) {
            // Qt's xcb events carry the server's time.
            lastPressTime_ = static_cast<QInputEvent*>(event)->timestamp();
            lastPressAt_ = Clock::shared().mediaNow();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EdgePanel::applyNativeState() {
    QWindow* window = windowHandle();
    if (!window || !window->handle())
        return;
    X11Windows::preparePanelWindow(window);
    X11Windows::refuseAttention(window);
    applyInput();
    applyBounding();
}

void EdgePanel::applyBounding() {
    if (!cutToDrawing_ || !windowHandle())
        return;
    X11Windows::setBoundingRegion(windowHandle(), root_->drawnRegion().translated(-area_.topLeft()));
}
