#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class LivePreview;
class PreviewChip;
class Store;

// The editor's live preview: the working look playing at 60 frames a
// second (the editor's source, never frozen), with the first screen's
// aspect ratio, in a rounded rectangle of radius 12 with a 1-point border
// of white 10 %. Over it the caption (pattern · dither) at the bottom left
// and the status badge at the top right ("On desktop" with a green dot
// while the working look and its motion are what the desktop shows, else
// "Draft" with an amber dot; a change blends over 0.2 s).
//
// A photo dropped on it (the first of the dropped files, when it is an
// image) is imported and becomes the working look's pattern; anything else
// is refused and changes nothing. There is no highlight while a drag hovers.
class EditorPreview final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 12;
    static constexpr int fps = 60;
    // Taller previews (portrait screens) are fitted into this fraction of
    // the column's width as height.
    static constexpr qreal maximumHeightRatio = 0.8;

    EditorPreview(Store& store, double aspectRatio, QWidget* parent = nullptr);
    ~EditorPreview() override;

    // None where no OpenGL context can be made (a dark panel stands in).
    LivePreview* preview() const { return preview_; }
    PreviewChip* caption() const { return caption_; }
    PreviewChip* badge() const { return badge_; }
    double aspectRatio() const { return aspectRatio_; }
    // The picture's rectangle inside this widget (fitted to the ratio).
    QRect pictureRect() const;

    // The colour the preview lies on, when it is one plain colour (the edge
    // panel's fill): then each frame is copied as it is and only the rounded
    // corners and the border are drawn over it, in that colour, instead of
    // the frame being filled into the rounded shape over whatever lies
    // behind (which repaints everything behind at each frame).
    void setBackdrop(const QColor& colour);
    // While an ancestor fades the editor through an opacity effect the view
    // must not be opaque (Qt would leave what lies under it unpainted).
    void setFading(bool fading);

    // The caption's text for the working look.
    static QString captionText(Store& store);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The preview painted a rendered frame for the first time.
    void firstFramePainted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh(bool animated);
    void layOut();
    void paintPicture(QPainter& painter, const QRectF& rect);
    void paintCorners(QPainter& painter, const QRectF& rect);

    Store& store_;
    double aspectRatio_;
    LivePreview* preview_ = nullptr;
    PreviewChip* caption_;
    PreviewChip* badge_;
    bool painted_ = false;
    void applyOpacity();

    std::optional<QColor> backdrop_;
    bool fading_ = false;
    QImage corners_;  // the backdrop outside the rounded shape, and the border
};
