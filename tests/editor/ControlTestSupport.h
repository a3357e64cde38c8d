#pragma once

#include "editor/controls/AccessibleControl.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

// What a control draws over the editor's near-black column (opaque, so
// colours read back as they appear).
inline QImage drawnOnDark(QWidget& widget, const QColor& background = QColor(9, 9, 9)) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The pointer entering and leaving a widget, as the window system reports
// them (deterministic, without a real pointer).
inline void sendEnter(QWidget* widget, QPointF at = {1, 1}) {
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}
inline void sendLeave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

// The accessibility interface assistive technology gets for a widget.
inline QAccessibleInterface* accessibleOf(QWidget* widget) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(interface, nullptr);
    return interface;
}
inline QStringList actionsOf(QWidget* widget) {
    QAccessibleInterface* interface = accessibleOf(widget);
    if (!interface || !interface->actionInterface())
        return {};
    return interface->actionInterface()->actionNames();
}
inline void doAction(QWidget* widget, const QString& name) {
    QAccessibleInterface* interface = accessibleOf(widget);
    ASSERT_TRUE(interface && interface->actionInterface());
    interface->actionInterface()->doAction(name);
}

// Brightness of a pixel (0 ... 255, the mean of its channels).
inline int lightness(QRgb pixel) { return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3; }
