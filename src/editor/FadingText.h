#pragma once

#include "editor/controls/AccessibleControl.h"
#include "ui/AnimatedValue.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A line of text (wrapping onto further lines when the width is short) that
// cross-fades to a new text: the apply bar's hint, the Presets caption. As
// wide as it is laid out, as high as its text needs at that width. To
// assistive technology it is static text.
class FadingText final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    FadingText(QFont font, QColor colour, QWidget* parent = nullptr);

    QString text() const { return text_; }
    // With `animated`, the old text fades out while the new one fades in,
    // on a spring of response 0.3 s and damping 0.85 (the switch's).
    void setText(const QString& text, bool animated);
    // How far the new text has faded in (1 when settled).
    qreal progress() const { return fade_.value(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int heightOf(const QString& text, int width) const;

    QFont font_;
    QColor colour_;
    QString text_;
    QString fading_;
    AnimatedValue fade_{1};
};
