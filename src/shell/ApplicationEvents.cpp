/*
 * Watches every event that passes through the application object and turns a few of them into
 * handler calls or a window close. Returning true consumes an event; returning false lets it go on
 * to its receiver.
 */
#include "shell/ApplicationEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Tool windows, popups and frameless windows fail this test, so the Close shortcut leaves them
// open.
bool hasCloseButton(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(flags & Qt::FramelessWindowHint);
}

}  // namespace

ApplicationEvents::ApplicationEvents(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {
    qApp->installEventFilter(this);
}

ApplicationEvents::~ApplicationEvents() {
    // The application object may already be gone when this is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Quit:
        if (watched != qApp)
            return false;
        if (handlers_.quit)
            handlers_.quit();
        return true;
    case QEvent::ApplicationPaletteChange:
        if (watched == qApp && handlers_.paletteChanged)
            handlers_.paletteChanged();
        return false;
    case QEvent::KeyPress: {
        // While a modal dialog is up, its own key handling comes first and neither shortcut acts.
        if (QApplication::activeModalWidget())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Q also where the platform's key scheme names no Quit key.
        const bool ctrlQ = key->key() == Qt::Key_Q && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (key->matches(QKeySequence::Quit) || ctrlQ) {
            if (handlers_.quit)
                handlers_.quit();
            return true;
        }
        if (key->matches(QKeySequence::Close)) {
            QWidget* window = QApplication::activeWindow();
            if (window && hasCloseButton(window)) {
                window->close();
                return true;
            }
        }
        // A Close key with no suitable window reaches the focused widget as usual.
        return false;
    }
    default:
        return false;
    }
}
