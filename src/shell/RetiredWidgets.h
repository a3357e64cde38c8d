#pragma once

class QWidget;

// Deletes widgets that were taken out of use but may still be on the stack of
// a nested event loop (a modal dialog or a menu opened from inside them).
// Such a loop runs the deferred deletions posted inside it, so a plain
// deleteLater could delete a widget whose code is still running below it.
namespace RetiredWidgets {

// Hides `widget` now and deletes it once the event loop is back at the
// program's own depth or shallower.
void retire(QWidget* widget);

// The event-loop depth the program runs at: 1 inside QApplication::exec.
// Tests without a running application loop set 0.
int mainLoopLevel();
void setMainLoopLevel(int level);

// Widgets retired and not yet handed to deletion.
int waitingCount();

}  // namespace RetiredWidgets
