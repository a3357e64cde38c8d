/*
 * One flag for the whole process; once set, it stays set.
 */
#include "shell/Lifecycle.h"

namespace {
bool terminating = false;
}

namespace Lifecycle {
bool isTerminating() { return terminating; }
void markTerminating() { terminating = true; }
}  // namespace Lifecycle
