#pragma once

// Whether the program is ending. Windows check it in their close handling:
// a window closed because the program quits (or the session ends) must not
// run what a close by the user does.
namespace Lifecycle {
bool isTerminating();
void markTerminating();
}  // namespace Lifecycle
