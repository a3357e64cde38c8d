#pragma once

#include "shell/EdgeRoot.h"

class EdgeState;
class Store;

// What makes the editor in the edge panel's open mode: an Editor over the
// store and the panel's state, filling the slot it is given.
EdgeRoot::EditorFactory makeEditorFactory(Store& store, EdgeState& state);

// Makes the program's edge panel show the editor when it opens, over
// Store::shared() and the shared edge controller's state.
void installEditor();
