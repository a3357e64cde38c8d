#pragma once

#include "editor/controls/AccessibleControl.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A run of text that paints itself: one font and colour, wrapped to the
// width it is given (or kept on one line), with extra space between lines.
// Its height follows its width. Clicks fall through to what lies behind, so
// dragging the window by its text moves it.
class TextBlock final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    TextBlock(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    // Extra space between wrapped lines (negative draws them closer).
    void setLineSpacing(qreal spacing);
    void setWrapping(bool wrap);
    void setUnderlined(bool underlined);
    // The text's own opacity on top of its colour (a cross-fade).
    void setTextOpacity(qreal opacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wrap_; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at `width` and returns its height.
    qreal layOut(qreal width, std::vector<std::pair<QPointF, QString>>* lines) const;

    QString text_;
    QFont font_;
    QColor color_;
    qreal lineSpacing_ = 0;
    qreal opacity_ = 1;
    bool wrap_ = true;
};
