/*
 * Stacks a live preview, a handle demonstration and a caption chip in one panel, and fades the
 * last two with the step. Two animated values hold the layer opacities, and applyOpacities()
 * carries them to the child widgets, so sliding and immediate step changes share one path.
 * Children are placed by hand on a resize and on a new caption. An event filter on the preview's
 * view waits for the first paint that has a frame, then reports it once.
 */
#include "onboarding/PreviewPanel.h"

#include "onboarding/HandleDemo.h"
#include "platform/Fonts.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "shell/BrandMark.h"
#include "ui/CubicBezier.h"
#include "ui/Shapes.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double stepDuration = 0.28;
constexpr qreal chipPadding = 8;
constexpr qreal chipInset = 20;

QFont chipFont() { return Fonts::interfaceFont(11, QFont::Medium); }

void fade(AnimatedValue& value, double target, bool animated) {
    if (animated)
        value.animateTo(target, stepDuration, CubicBezier::easeInOut());
    else
        value.jumpTo(target);
}

}  // namespace

CaptionChip::CaptionChip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    crossFade_.setOnChange([this] {
        // At 1 the old name is fully transparent, so it is dropped and later paints draw one text.
        if (crossFade_.value() >= 1)
            fadingText_.clear();
        update();
    });
}

void CaptionChip::setText(const QString& text, bool animated) {
    if (text_ == text)
        return;
    // A change during a running fade keeps the name that was just coming in as the fading one; the
    // name before it disappears at once.
    fadingText_ = text_;
    text_ = text;
    setAccessibleName(text);
    crossFade_.jumpTo(0);
    if (animated)
        crossFade_.animateTo(1, 0.2, CubicBezier::easeInOut());
    else
        crossFade_.jumpTo(1);
    // The width follows the new name immediately, so a longer old name is cut off at the chip's
    // edge while it fades out.
    resize(sizeHint());
    update();
}

void CaptionChip::setOpacity(qreal opacity) {
    if (opacity_ == opacity)
        return;
    opacity_ = opacity;
    update();
}

QSize CaptionChip::sizeHint() const {
    // As wide as the current name; the fading one is drawn within it.
    const QFontMetricsF metrics(chipFont());
    // Rounded up so the text is not clipped: a name 70.3 wide gives 70.3 + 16 = 86.3, so 87.
    return {int(std::ceil(metrics.horizontalAdvance(text_) + 2 * chipPadding)), int(chipHeight)};
}

void CaptionChip::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QFont font = chipFont();
    const QFontMetricsF metrics(font);
    const QRectF chip(QPointF(0, 0), QSizeF(sizeHint()));
    Shapes::fillRoundedRect(painter, chip, 6, QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.setFont(font);
    // Centres the span from ascent to descent. With ascent 10 and descent 3 the baseline is 11 +
    // 3.5 = 14.5, so the text runs from 4.5 to 17.5 in the 22 high chip.
    const qreal baseline = chipHeight / 2 + (metrics.ascent() - metrics.descent()) / 2;
    const qreal t = crossFade_.value();
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.85f));
    if (t < 1 && !fadingText_.isEmpty()) {
        // Both names are scaled by the chip's own opacity: at opacity 0.8 and t 0.25 the old one
        // draws at 0.6 and the new one at 0.2.
        painter.setOpacity(opacity_ * (1 - t));
        painter.drawText(QPointF(chipPadding, baseline), fadingText_);
    }
    painter.setOpacity(opacity_ * t);
    painter.drawText(QPointF(chipPadding, baseline), text_);
}

PreviewPanel::PreviewPanel(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the panel before painting, so the preview or the ink fill in paintEvent()
    // has to cover it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Created before the other children, so they stack above it. Without a context preview_ stays
    // null, which is why its later uses check it.
    if (Renderer::contextAvailable()) {
        preview_ = new LivePreview(Renderer::Source::editor, previewFps, false, this);
        preview_->view().installEventFilter(this);
    }
    demo_ = new HandleDemo({QStringLiteral("shuffle"), QStringLiteral("arrow.uturn.backward"), QStringLiteral("livephoto"),
                            QStringLiteral("slider.horizontal.3")},
                           {QStringLiteral("New wallpaper"), QStringLiteral("Previous wallpaper"),
                            QStringLiteral("Still · click to animate"), QStringLiteral("Open editor")},
                           this);
    caption_ = new CaptionChip(this);
    demoOpacity_.setOnChange([this] { applyOpacities(); });
    captionOpacity_.setOnChange([this] { applyOpacities(); });
    applyOpacities();
    layOut();
}

void PreviewPanel::setFrozen(bool frozen) {
    // Remembered even without a preview, so isFrozen() answers the same either way.
    frozen_ = frozen;
    if (preview_)
        preview_->setFrozen(frozen);
}

void PreviewPanel::setStep(int step, bool animated) {
    // On steps other than 0 and 1 both targets are 0 and the preview stands alone.
    fade(demoOpacity_, step == 1 ? 1 : 0, animated);
    fade(captionOpacity_, step == 0 ? 1 : 0, animated);
    applyOpacities();
}

void PreviewPanel::setCaption(const QString& text, bool animated) {
    caption_->setText(text, animated);
    layOut();
}

void PreviewPanel::setEdge(Edge edge) { demo_->setEdge(edge); }

void PreviewPanel::setStill(bool still) { demo_->setStill(still); }

void PreviewPanel::applyOpacities() {
    // A layer faded out is hidden, so the demonstration stops asking for
    // frames.
    demo_->setOpacity(demoOpacity_.value());
    demo_->setVisible(demoOpacity_.value() > 0);
    caption_->setOpacity(captionOpacity_.value());
    caption_->setVisible(captionOpacity_.value() > 0);
}

void PreviewPanel::layOut() {
    if (preview_)
        preview_->setGeometry(rect());
    demo_->setGeometry(rect());
    const QSize chip = caption_->sizeHint();
    // Anchored to the bottom left: in a panel 560 high the chip's top is 560 - 20 - 22 = 518.
    caption_->setGeometry(int(chipInset), int(height() - chipInset - chip.height()), chip.width(), chip.height());
}

void PreviewPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event) {
    // Paints before a frame exists are passed over, so the signal means real content was there to
    // draw.
    if (!painted_ && preview_ && watched == &preview_->view() && event->type() == QEvent::Paint &&
        !preview_->view().frame().isNull()) {
        // The flag is set and the filter removed before the signal, so a repaint caused by a
        // receiver cannot emit it again.
        painted_ = true;
        preview_->view().removeEventFilter(this);
        Q_EMIT firstFramePainted();
    }
    // The filter only observes; returning false lets the view handle its own event.
    return false;
}

void PreviewPanel::paintEvent(QPaintEvent*) {
    if (preview_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Color::ink());
}
