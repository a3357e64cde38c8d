#include "editor/EditorInstall.h"

#include "editor/Editor.h"
#include "model/Store.h"
#include "shell/EdgeController.h"

EdgeRoot::EditorFactory makeEditorFactory(Store& store, EdgeState& state) {
    return [&store, &state](QWidget* slot, std::function<void()> close) -> QWidget* {
        return new Editor(store, state, std::move(close), slot);
    };
}

void installEditor() { EdgeRoot::editorFactory() = makeEditorFactory(Store::shared(), EdgeController::shared().state()); }
