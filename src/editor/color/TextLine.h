#pragma once

#include "editor/controls/AccessibleControl.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One line of text in a font and colour of its own, drawn at the bottom of
// its height (extra space above it is padding), left-aligned and cut with an
// ellipsis when it does not fit. Cheaper than a QLabel and free of the
// desktop's style; the Color tab's captions and group names. Static text
// to assistive technology.
class TextLine final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    TextLine(QString text, QFont font, QColor colour, int paddingAbove = 0, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    QColor colour_;
    int paddingAbove_;
    int lineHeight_;
};
