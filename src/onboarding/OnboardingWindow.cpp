/*
 * Builds the first-run window around one OnboardingView that fills it, and turns window events
 * into calls on that view and on the FirstRun. Return goes to the view's primary action, while a
 * close first stops the view and then tells the FirstRun. The close steps need firstRun_, which
 * detach() clears, and closed_ keeps them from running twice.
 */
#include "onboarding/OnboardingWindow.h"

#include "onboarding/FirstRun.h"
#include "onboarding/OnboardingView.h"
#include "shell/BrandMark.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>

namespace {

// The window's own light colours, so nothing of a dark desktop theme shows
// through (tooltips, focus frames, the title of the accessibility tree).
QPalette lightPalette() {
    QPalette palette;
    // A palette holds separate colours for each group, so all three are set; otherwise an inactive
    // window or a disabled widget would show other colours.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, Color::cream());
        palette.setColor(group, QPalette::WindowText, Color::ink());
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, Color::cream());
        palette.setColor(group, QPalette::Text, Color::ink());
        palette.setColor(group, QPalette::Button, Color::cream());
        palette.setColor(group, QPalette::ButtonText, Color::ink());
        palette.setColor(group, QPalette::Highlight, Color::brand());
        palette.setColor(group, QPalette::HighlightedText, Color::cream());
        palette.setColor(group, QPalette::ToolTipBase, Color::cream());
        palette.setColor(group, QPalette::ToolTipText, Color::ink());
    }
    return palette;
}

}  // namespace

OnboardingWindow::OnboardingWindow(FirstRun& firstRun, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      firstRun_(&firstRun) {
    setWindowTitle(QStringLiteral("Tobrenvalt"));
    setAttribute(Qt::WA_DeleteOnClose);
    setPalette(lightPalette());
    setAutoFillBackground(true);
    setFixedSize(windowWidth, windowHeight);
    view_ = new OnboardingView(firstRun, this);
    // The fixed size is set above, so rect() already has its final size here.
    view_->setGeometry(rect());
}

OnboardingWindow::~OnboardingWindow() = default;

void OnboardingWindow::front() {
    // show() by itself would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void OnboardingWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closed_ || !firstRun_)
        return;
    // During a quit the event stays accepted, but neither the view nor the FirstRun is told.
    if (firstRun_->isQuitting && firstRun_->isQuitting())
        return;
    // Set before the calls below, so a close event arriving during them returns early.
    closed_ = true;
    view_->windowWillClose();
    firstRun_->onboardingWindowWillClose();
}

void OnboardingWindow::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Ctrl+Return or
    // Shift+Return still counts as modified.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Repeats from a held key are swallowed, so one press runs one action.
        if (!event->isAutoRepeat())
            view_->primaryAction();
        return;
    }
    if (event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
