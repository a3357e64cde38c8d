/*
 * Shows rendered frames in a plain widget: a timer calls the delegate's draw, beginFrame supplies
 * a framebuffer of the widget's pixel size, and present reads it back into an image that
 * paintEvent draws. The timer exists only while the view is visible and not paused. Screen changes
 * and wakeAll replace it with a new one.
 */
#include "render/PassthroughView.h"

#include "platform/Screens.h"
#include "render/Readback.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <set>

namespace {
// Views that observe screens and wake, for wakeAll.
std::set<PassthroughView*>& observingViews() {
    // Views enter when shown and leave when hidden or destroyed, so the pointers here stay valid.
    static std::set<PassthroughView*> views;
    return views;
}
}  // namespace

PassthroughView* Renderer::makeView(int fps, QWidget* parent) {
    auto* view = new PassthroughView(parent);
    // This only stores the rate; ticks begin once the view is shown.
    view->setPreferredFramesPerSecond(fps);
    view->setDelegate(this);
    return view;
}

PassthroughView::PassthroughView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PassthroughView::~PassthroughView() {
    removeObservers();
    dropLink();
    releaseTarget();
}

void PassthroughView::setPaused(bool paused) {
    stopped_ = paused;
    restartLink();
}

void PassthroughView::setPreferredFramesPerSecond(int fps) {
    rate_ = fps;
    // Without a running timer the stored rate is picked up by the next restartLink.
    if (link_) link_->setInterval(linkInterval());
}

void PassthroughView::tick() {
    if (delegate_) delegate_->draw(*this);
}

void PassthroughView::restartLink() {
    dropLink();
    if (stopped_ || !isVisible()) return;
    link_ = new QTimer(this);
    link_->setTimerType(Qt::PreciseTimer);
    // At 60 frames the interval is 16.67 ms, rounded to 17. A rate of zero or less counts as 1,
    // and the interval never falls below 1 ms.
    link_->setInterval(std::max(1, int(std::lround(1000.0 / std::max(1, rate_)))));
    connect(link_, &QTimer::timeout, this, &PassthroughView::tick);
    link_->start();
    ++linkGeneration_;
}

void PassthroughView::dropLink() {
    delete link_;
    link_ = nullptr;
}

void PassthroughView::addObservers() {
    auto restart = [this] { wakeRestart(); };
    observers_.push_back(connect(qGuiApp, &QGuiApplication::screenAdded, this, restart));
    observers_.push_back(connect(qGuiApp, &QGuiApplication::screenRemoved, this, restart));
    // The window handle is null until the native window exists; its screen changes are then not
    // observed.
    if (QWindow* window = this->window()->windowHandle())
        observers_.push_back(connect(window, &QWindow::screenChanged, this, restart));
    observingViews().insert(this);
}

void PassthroughView::removeObservers() {
    for (const QMetaObject::Connection& connection : observers_) disconnect(connection);
    observers_.clear();
    observingViews().erase(this);
}

void PassthroughView::wakeRestart() {
    if (stopped_ || !isVisible()) return;
    // The first restart, while stopped, only drops the timer; the second makes a new one. Paused
    // views have returned above, so setting the flag back to false is right.
    stopped_ = true;
    restartLink();
    stopped_ = false;
    restartLink();
    update();
}

void PassthroughView::wakeAll() {
    // Loops over a copy, so a view that enters or leaves the set during the loop does not break
    // the iteration.
    const std::set<PassthroughView*> views = observingViews();
    for (PassthroughView* view : views) view->wakeRestart();
}

PassthroughView::LinkState PassthroughView::linkState() const {
    if (link_) return LinkState::running;
    // Detached means not paused but without a timer, as when the view is hidden.
    return stopped_ ? LinkState::paused : LinkState::detached;
}

int PassthroughView::linkInterval() const {
    return link_ ? std::max(1, int(std::lround(1000.0 / std::max(1, rate_)))) : 0;
}

void PassthroughView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Clears connections from an earlier show, which would otherwise restart the timer twice per
    // change.
    removeObservers();
    restartLink();
    addObservers();
}

void PassthroughView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    removeObservers();
    // The last frame is kept, so a view shown again has something to paint before its next tick.
    dropLink();
}

QSize PassthroughView::drawableSize() const {
    const qreal scale = devicePixelRatioF();
    // Rounded to whole pixels: a width of 101 at scale 1.5 gives 152.
    return {int(std::lround(width() * scale)), int(std::lround(height() * scale))};
}

std::optional<ScreenInfo> PassthroughView::screen() const {
    QScreen* screen = window()->windowHandle() ? window()->windowHandle()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return ScreenInfo{screen->geometry(), screen->devicePixelRatio(), screen->name()};
}

bool PassthroughView::isWindowVisible() const {
    const QWindow* handle = window()->windowHandle();
    return isVisible() && handle && handle->isExposed();
}

std::optional<GLuint> PassthroughView::beginFrame() {
    const QSize size = drawableSize();
    // An empty or too large size is turned away before the GL context is touched.
    if (size.isEmpty() || size.width() > Renderer::maxTargetSide() || size.height() > Renderer::maxTargetSide())
        return std::nullopt;
    Renderer::makeCurrent();
    // The target is reused while the size holds. The new size is stored only after make succeeds,
    // so a failed attempt is repeated on the next frame.
    if (size != targetSize_) {
        releaseTarget();
        if (!target_.make(size.width(), size.height())) return std::nullopt;
        targetSize_ = size;
    }
    return target_.framebuffer;
}

void PassthroughView::present() {
    QImage image = readFramebuffer(target_.framebuffer, targetSize_.width(), targetSize_.height());
    // A failed readback leaves the previous frame on show.
    if (image.isNull()) return;
    image.setDevicePixelRatio(devicePixelRatioF());
    frame_ = std::move(image);
    update();
}

void PassthroughView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frame_.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Drawn into the full rect, so after a resize the old frame is stretched until the next one
    // arrives.
    painter.drawImage(rect(), frame_);
}

void PassthroughView::releaseTarget() {
    target_.release();
    // Resetting the size makes the next beginFrame build a new target.
    targetSize_ = {};
}
