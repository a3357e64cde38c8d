#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// A screen-sized gradient behind what a tool shows, so that transparent
// corners and shadows can be seen (with a compositor) in its pictures.
class Backdrop final : public QWidget {
public:
    Backdrop() {
        setWindowFlags(Qt::FramelessWindowHint);
        setStyleSheet(
            QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #c8643c, stop:1 #3c78c8);"));
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        show();
    }
};
