/*
 * Paints a captioned picture tile through a cache. The setters store state and call update();
 * paintContent() then folds that state into a key, and the cache calls paintTile() when it needs
 * the drawing made. Hover and selection alter only the border, yet they are part of the key
 * because the border is drawn into the same cached picture.
 */
#include "editor/controls/Tile.h"

#include "editor/controls/ControlStyle.h"
#include "platform/Symbol.h"
#include "ui/Shapes.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

using ControlStyle::white;

Tile::Tile(QString label, bool selected, QImage image, QString placeholder, std::function<void()> action,
           QWidget* parent)
    : Press(parent), label_(std::move(label)), selected_(selected), placeholder_(std::move(placeholder)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Needed besides the hasHeightForWidth() override, since layouts read this flag from the size
    // policy.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAction(std::move(action));
    setImage(image);
    setAccessibleName(label_);
    setAccessibleSelected(selected_);
}

void Tile::setLabel(const QString& label) {
    if (label == label_)
        return;
    label_ = label;
    setAccessibleName(label);
    update();
}

void Tile::setSelected(bool selected) {
    // Forwarded before the early return, so the accessible state is set even when selected_
    // already matches.
    setAccessibleSelected(selected);
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

void Tile::setImage(const QImage& image) {
    // Kept as a pixmap so that each repaint only draws it.
    image_ = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    update();
}

void Tile::setPlaceholder(const QString& placeholder) {
    if (placeholder == placeholder_)
        return;
    placeholder_ = placeholder;
    update();
}

// Keeps the 44:27 shape at any width, rounded to whole pixels: 88 gives 54, and 100 gives 61.36,
// so 61.
int Tile::heightForWidth(int width) const { return int(std::lround(width * double(aspectHeight) / aspectWidth)); }

QSize Tile::sizeHint() const {
    const int width = int(thumbnailSize.width() / imageScale);
    return {width, heightForWidth(width)};
}

void Tile::paintContent(QPainter& painter, const QRectF& rect) {
    // Must cover everything paintTile() reads apart from the rectangle; state left out of it could
    // change without the tile looking different. The pixmap's cacheKey() stands for its content.
    const size_t key = qHashMulti(0, label_, selected_, isHovered(), image_.cacheKey(), placeholder_);
    cache_.draw(painter, rect, key, [this](QPainter& p, const QRectF& r) { paintTile(p, r); });
}

void Tile::paintTile(QPainter& painter, const QRectF& rect) {
    const QPainterPath shape = Shapes::roundedRect(rect, radius);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    if (!image_.isNull()) {
        // Nearest neighbour: the cells of the picture stay hard-edged.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(rect, image_, QRectF(image_.rect()));
    } else {
        painter.fillRect(rect, white(0.05));
        if (!placeholder_.isEmpty())
            Symbol::paint(painter, placeholder_, rect.center(), 15, SymbolWeight::regular, white(0.5));
    }
    // Starts at the middle of the tile. Above that the gradient pads with its first colour, fully
    // transparent, so the upper half of the picture is not darkened.
    QLinearGradient shade(QPointF(0, rect.center().y()), QPointF(0, rect.bottom()));
    shade.setColorAt(0, ControlStyle::black(0));
    shade.setColorAt(1, ControlStyle::black(0.65));
    painter.fillRect(rect, shade);

    painter.setFont(ControlStyle::font(10, QFont::DemiBold));
    painter.setPen(Qt::white);
    ControlStyle::drawElidedText(painter, rect.adjusted(6, 0, -6, -4), Qt::AlignLeft | Qt::AlignBottom, label_);
    // Ends the rounded clip before the border is stroked, so the clip does not cut into the
    // border's outer edge.
    painter.restore();

    if (selected_)
        Shapes::strokeInside(painter, rect, radius, 1.5, white(0.95));
    else
        Shapes::strokeInside(painter, rect, radius, 1, white(isHovered() ? 0.25 : 0.08));
}
