/*
 * Shows the live picture with rounded corners, a border and two chips, and takes dropped photos.
 * LivePreview supplies the frames, but eventFilter() intercepts its view's paint events and
 * paintPicture() draws them; without a rendering context there is no view, and paintEvent() draws
 * the picture area on this widget. With a backdrop, the square frame is drawn and its corners are
 * covered in that colour; without one, the frame fills a rounded shape and the corners stay clear.
 * Store signals refresh only the chips.
 */
#include "editor/EditorPreview.h"

#include "editor/PhotoDrop.h"
#include "editor/PreviewChip.h"
#include "editor/controls/ControlStyle.h"
#include "model/Store.h"
#include "platform/Scheduler.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "render/Wallpaper.h"
#include "shell/BrandMark.h"
#include "ui/Shapes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor onDesktopDot = QColor::fromRgbF(0.4f, 1.0f, 0.55f);
const QColor draftDot = QColor::fromRgbF(1.0f, 0.75f, 0.3f);

PreviewChip::Content badgeContent(bool applied) {
    return applied ? PreviewChip::Content{QStringLiteral("On desktop"), onDesktopDot}
                   : PreviewChip::Content{QStringLiteral("Draft"), draftDot};
}

}  // namespace

// A ratio of zero or less is replaced, since heightForWidth() divides by it.
EditorPreview::EditorPreview(Store& store, double aspectRatio, QWidget* parent)
    : QWidget(parent), store_(store), aspectRatio_(aspectRatio > 0 ? aspectRatio : 1.6) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAcceptDrops(true);
    // The chips become children of whichever widget shows the picture, so a live preview cannot
    // cover them.
    QWidget* picture = this;
    if (Renderer::contextAvailable()) {
        preview_ = new LivePreview(Renderer::Source::editor, fps, false, this);
        preview_->setAccessibleName(QStringLiteral("Preview"));
        // The preview paints the view's frames itself, rounded; the corners
        // outside stay transparent.
        preview_->view().setAttribute(Qt::WA_OpaquePaintEvent, false);
        preview_->view().installEventFilter(this);
        picture = preview_;
    }
    caption_ = new PreviewChip(Qt::AlignBottom | Qt::AlignLeft, picture);
    badge_ = new PreviewChip(Qt::AlignTop | Qt::AlignRight, picture);
    refresh(false);
    connect(&store_, &Store::lookChanged, this, [this] { refresh(true); });
    for (auto signal : {&Store::desktopChanged, &Store::motionChanged, &Store::appliedMotionChanged})
        connect(&store_, signal, this, [this] { refresh(true); });
}

EditorPreview::~EditorPreview() {
    // The preview is a child and lives until QWidget's destructor, when this class's members are
    // already gone. No event may reach the filter by then.
    if (preview_)
        preview_->view().removeEventFilter(this);
}

QString EditorPreview::captionText(Store& store) {
    const Look& look = store.look();
    return Patterns::name(look.pattern) + QStringLiteral(" \u00B7 ") + Dithers::name(look.dither);
}

void EditorPreview::refresh(bool animated) {
    caption_->setContent({captionText(store_), std::nullopt}, false);
    badge_->setContent(badgeContent(store_.isApplied()), animated);
}

// At a ratio of 1.6 a width of 280 asks for 175, unless 280 times maximumHeightRatio is less; the
// cap keeps upright screens from making the preview too tall.
int EditorPreview::heightForWidth(int width) const {
    const double fitted = width / aspectRatio_;
    return int(std::lround(std::min(fitted, width * maximumHeightRatio)));
}

QSize EditorPreview::sizeHint() const { return {280, heightForWidth(280)}; }

// When the height is capped, the width is worked out back from it, so the picture keeps its ratio
// and is centred. With a ratio of 0.5 and a height capped at 200, a widget 280 wide gets a picture
// 100 wide at x = 90.
QRect EditorPreview::pictureRect() const {
    const int h = heightForWidth(width());
    const int w = std::min(width(), int(std::lround(h * aspectRatio_)));
    return {(width() - w) / 2, 0, w, h};
}

void EditorPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void EditorPreview::layOut() {
    if (preview_)
        preview_->setGeometry(pictureRect());
    caption_->place();
    badge_->place();
}

void EditorPreview::setBackdrop(const QColor& colour) {
    backdrop_ = colour;
    // The cached overlay holds the old colour and would be reused as long as its size matched, so
    // it is dropped.
    corners_ = QImage();
    applyOpacity();
    update();
}

void EditorPreview::setFading(bool fading) {
    fading_ = fading;
    applyOpacity();
}

// WA_OpaquePaintEvent promises Qt that the view fills every pixel itself. Without a backdrop the
// corners stay clear, so the promise is made only with one, and it is withdrawn while the panel
// fades.
void EditorPreview::applyOpacity() {
    if (preview_)
        preview_->view().setAttribute(Qt::WA_OpaquePaintEvent, backdrop_.has_value() && !fading_);
}

// Needs a backdrop, which it dereferences unchecked. The overlay is kept until the pixel size or
// the ratio changes; 280 by 175 at a ratio of 2 makes an image of 560 by 350.
void EditorPreview::paintCorners(QPainter& painter, const QRectF& rect) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize pixels = (rect.size() * ratio).toSize();
    if (corners_.size() != pixels || corners_.devicePixelRatio() != ratio) {
        corners_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        corners_.setDevicePixelRatio(ratio);
        corners_.fill(*backdrop_);
        QPainter overlay(&corners_);
        overlay.setRenderHint(QPainter::Antialiasing);
        const QRectF area(QPointF(0, 0), rect.size());
        // Clear erases under the path whatever the brush, leaving half-transparent pixels along
        // the curve that blend the frame into the backdrop. SourceOver has to be back before the
        // border is drawn, or the stroke would erase too.
        overlay.setCompositionMode(QPainter::CompositionMode_Clear);
        overlay.fillPath(Shapes::roundedRect(area, radius), Qt::black);
        overlay.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Shapes::strokeInside(overlay, area, radius, 1, ControlStyle::white(0.10));
    }
    // Only the bands that hold the corners and the border; the rest of the
    // overlay is clear.
    const qreal band = radius + 2;
    const qreal side = 2;
    // The pieces meet without overlapping. Where two overlapped, the translucent border would be
    // drawn twice and look brighter.
    const QRectF pieces[] = {
        {0, 0, rect.width(), band},
        {0, rect.height() - band, rect.width(), band},
        {0, band, side, rect.height() - 2 * band},
        {rect.width() - side, band, side, rect.height() - 2 * band},
    };
    for (const QRectF& piece : pieces) {
        // The source is counted in the image's pixels, the target in logical units: at a ratio of
        // 2, a piece 10 high reads 20 rows.
        const QRectF source(piece.topLeft() * ratio, piece.size() * ratio);
        painter.drawImage(piece.translated(rect.topLeft()), corners_, source);
    }
}

void EditorPreview::paintPicture(QPainter& painter, const QRectF& rect) {
    const QImage frame = preview_ ? preview_->view().frame() : QImage();
    const bool hasFrame = !frame.isNull() && frame.width() > 0 && frame.height() > 0;
    if (backdrop_ && hasFrame) {
        painter.drawImage(rect, frame);
        // Comes after the frame, because it hides the frame's square corners.
        paintCorners(painter, rect);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (backdrop_)
        painter.fillRect(rect, *backdrop_);
    const QPainterPath shape = Shapes::roundedRect(rect, radius);
    if (!hasFrame) {
        painter.fillPath(shape, Color::ink());
    } else {
        // The frame as the fill of the rounded shape: the corners are
        // anti-aliased, which a clip path would not be.
        QBrush brush(frame);
        QTransform transform;
        transform.translate(rect.x(), rect.y());
        // Fits the frame by its logical size, which is its pixels divided by its ratio. A frame
        // 560 pixels wide at a ratio of 2 fills a rectangle 280 wide at a scale of 280 / 560 * 2 =
        // 1.
        transform.scale(rect.width() / frame.width() * frame.devicePixelRatio(),
                        rect.height() / frame.height() * frame.devicePixelRatio());
        brush.setTransform(transform);
        painter.fillPath(shape, brush);
    }
    Shapes::strokeInside(painter, rect, radius, 1, ControlStyle::white(0.10));
}

void EditorPreview::paintEvent(QPaintEvent*) {
    if (preview_)
        return;
    QPainter painter(this);
    paintPicture(painter, pictureRect());
}

bool EditorPreview::eventFilter(QObject* watched, QEvent* event) {
    if (preview_ && watched == &preview_->view() && event->type() == QEvent::Paint) {
        QPainter painter(&preview_->view());
        paintPicture(painter, preview_->view().rect());
        if (!painted_ && !preview_->view().frame().isNull()) {
            // Set before the signal, so a paint caused by a receiver cannot send it a second time.
            painted_ = true;
            Q_EMIT firstFramePainted();
        }
        // Stops the view's own painting, which would otherwise draw over the picture.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EditorPreview::dragEnterEvent(QDragEnterEvent* event) {
    // Files are looked at when they are dropped; no highlight meanwhile.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void EditorPreview::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void EditorPreview::dropEvent(QDropEvent* event) {
    const std::optional<QUrl> photo = PhotoDrop::photoToImport(*event->mimeData());
    if (!photo) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The copy may end in an alert: it runs after the drop has finished, so
    // the dragging program is not kept waiting by a modal dialog.
    const QUrl url = *photo;
    // Only the URL is captured, so neither the event nor this widget has to exist when the import
    // runs.
    Scheduler::shared().after(0, [url] { Wallpaper::importPhoto(url); });
}
