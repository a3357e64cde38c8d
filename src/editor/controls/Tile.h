#pragma once

#include "editor/controls/PaintCache.h"
#include "editor/controls/Press.h"

#include <QImage>
#include <QPixmap>

#include <functional>

// A thumbnail button for a pattern, a dither or a preset: the picture (or a
// placeholder symbol on a faint fill when there is none), a dark gradient at
// the bottom with the caption over it, in a rounded rectangle whose border
// brightens while hovered and is bright when selected. 44:27 (width to
// height), as wide as it is laid out (it reports height for width). The
// picture is drawn without smoothing so that its coarse cells stay sharp.
// Pressing it shrinks it (Press); a click runs the action.
//
// Built once per grid cell; the setters change it in place.
class Tile final : public Press {
    Q_OBJECT
public:
    // The thumbnails it is made for, drawn at scale 2 (88 by 54 points).
    static constexpr QSize thumbnailSize{176, 108};
    static constexpr qreal imageScale = 2;
    static constexpr qreal radius = 8;
    static constexpr int aspectWidth = 44;
    static constexpr int aspectHeight = 27;

    // `image` null: the placeholder symbol (a Symbol name) is shown.
    Tile(QString label, bool selected, QImage image, QString placeholder, std::function<void()> action,
         QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isSelected() const { return selected_; }
    bool hasImage() const { return !image_.isNull(); }
    QString placeholder() const { return placeholder_; }

    void setLabel(const QString& label);
    void setSelected(bool selected);
    void setImage(const QImage& image);
    void setPlaceholder(const QString& placeholder);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    qreal focusRadius() const override { return radius; }

private:
    void paintTile(QPainter& painter, const QRectF& rect);

    QString label_;
    bool selected_;
    QPixmap image_;
    QString placeholder_;
    PaintCache cache_;
};
