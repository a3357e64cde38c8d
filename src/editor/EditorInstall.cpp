/*
 * Gives the edge panel a function that builds an editor over a store and a panel state. The
 * function keeps references to both, so they must outlive it; each editor it makes is owned by its
 * slot.
 */
#include "editor/EditorInstall.h"

#include "editor/Editor.h"
#include "editor/EditorPreview.h"
#include "model/Store.h"
#include "shell/EdgeController.h"

EdgeRoot::EditorFactory makeEditorFactory(Store& store, EdgeState& state) {
    return [&store, &state](QWidget* slot, std::function<void()> close) -> QWidget* {
        auto* editor = new Editor(store, state, std::move(close), slot);
        // The editor lies on the panel's plain fill.
        editor->preview()->setBackdrop(EdgeRoot::shapeFill());
        return editor;
    };
}

void installEditor() { EdgeRoot::editorFactory() = makeEditorFactory(Store::shared(), EdgeController::shared().state()); }
