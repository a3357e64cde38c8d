#include "shell/EdgePanel.h"

#include "platform/X11Windows.h"

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QWindow>

EdgePanel::EdgePanel(EdgeState& state, Store& store, EdgeActions actions, const QRect& frame)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      cutToDrawing_(X11Windows::available() && !X11Windows::compositorActive()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Tobrenvalt"));
    setGeometry(frame);
    setFixedSize(frame.size());
    root_ = new EdgeRoot(state, store, std::move(actions), this);
    root_->setGeometry(rect());
    connect(root_, &EdgeRoot::drawnAreaChanged, this, &EdgePanel::applyBounding);
}

EdgePanel::~EdgePanel() = default;

void EdgePanel::setInputRegion(const QRegion& region) {
    if (region == input_ && windowHandle())
        return;
    input_ = region;
    if (windowHandle())
        X11Windows::setInputRegion(windowHandle(), input_);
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
    }
}

void EdgePanel::front() {
    show();
    raise();
}

void EdgePanel::makeKey() {
    if (takesFocus())
        activateWindow();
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
    if (watched == watched_ && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
        applyNativeState();
    return QWidget::eventFilter(watched, event);
}

void EdgePanel::applyNativeState() {
    QWindow* window = windowHandle();
    if (!window || !window->handle())
        return;
    X11Windows::preparePanelWindow(window);
    X11Windows::setInputRegion(window, input_);
    applyBounding();
}

void EdgePanel::applyBounding() {
    if (!cutToDrawing_ || !windowHandle())
        return;
    X11Windows::setBoundingRegion(windowHandle(), root_->drawnRegion());
}
