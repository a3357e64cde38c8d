#pragma once

#include "editor/controls/AccessibleControl.h"
#include "editor/controls/PaintCache.h"
#include "ui/AnimatedValue.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// A small label on a dark capsule over the live preview, in one of its
// corners, 8 points in: the caption (pattern · dither) at the bottom left,
// the status badge (a coloured dot and "On desktop" or "Draft") at the top
// right. 10 semibold, 8 points of padding at the sides and 4 above and
// below, on black 55 %. A change can blend over 0.2 s (ease-out): the old
// and new content cross-fade while the capsule's width follows. It ignores
// the pointer; to assistive technology it is static text.
class PreviewChip final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Content {
        QString text;
        std::optional<QColor> dot;
        bool operator==(const Content&) const = default;
    };

    static constexpr qreal inset = 8;
    static constexpr qreal paddingX = 8;
    static constexpr qreal paddingY = 4;
    static constexpr qreal dotSide = 5;
    static constexpr qreal dotGap = 5;
    static constexpr double blendDuration = 0.2;

    // `corner`: Qt::AlignBottom | Qt::AlignLeft, Qt::AlignTop | Qt::AlignRight ...
    PreviewChip(Qt::Alignment corner, QWidget* parent);

    const Content& content() const { return content_; }
    QString text() const { return content_.text; }
    void setContent(const Content& content, bool animated);

    // The capsule's size for a content.
    static QSizeF chipSize(const Content& content);
    // Puts the chip in its corner of the parent.
    void place();

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void blendStep();
    static void paintContent(QPainter& painter, const QRectF& capsule, const Content& content);

    Qt::Alignment corner_;
    Content content_;
    Content previous_;
    AnimatedValue blend_{1};
    PaintCache cache_;
};
