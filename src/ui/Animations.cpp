/*
 * Holds one flag for the process; each InstantScope saves the old state first, so nested scopes
 * unwind correctly.
 */
#include "ui/Animations.h"

namespace {
bool instantAnimations = false;
}

bool Animations::isInstant() { return instantAnimations; }

void Animations::setInstant(bool instant) { instantAnimations = instant; }

Animations::InstantScope::InstantScope(bool instant) : previous_(instantAnimations) { instantAnimations = instant; }

Animations::InstantScope::~InstantScope() { instantAnimations = previous_; }
