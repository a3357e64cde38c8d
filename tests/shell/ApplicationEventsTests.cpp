/*
 * Sends real Qt events and key presses through the QApplication while an ApplicationEvents object
 * is alive, and checks what becomes of them. Counted gives that object a quit callback that only
 * counts, so a test can ask for a quit and go on running.
 */
#include "shell/ApplicationEvents.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Counted {
    // Stands before `events` so that it exists before the callback can touch it and outlives it.
    int quits = 0;
    ApplicationEvents events{{[this] { ++quits; }, {}}};
};

TEST(ApplicationEvents, AQuitRequestIsTakenOverFromQt) {
    Counted events;
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(events.quits, 1);
}

TEST(ApplicationEvents, CloseShortcutClosesOnlyWindowsWithACloseButton) {
    Counted events;
    QWidget window;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "the platform activates no windows";
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());

    QWidget panel(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    panel.show();
    panel.activateWindow();
    if (QTest::qWaitForWindowActive(&panel)) {
        QTest::keyClick(&panel, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(panel.isVisible()) << "the edge panel is never closed by the shortcut";
    }

    QTest::keyClick(&panel, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(events.quits, 1);
}

}  // namespace
