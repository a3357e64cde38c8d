/*
 * Turns menu choices into calls on the store and the edge service passed in, keeping no state
 * here. Actions that need a look take it as an argument or read the store's desktop look.
 */
#include "shell/MenuActions.h"

#include "model/Store.h"
#include "platform/Scheduler.h"
#include "shell/EdgeService.h"
#include "shell/Prompts.h"

#include <QUuid>

namespace MenuActions {

void toggleEditor(EdgeService& edge) {
    installEdgeHandle(edge);
    // Quick mode counts as closed: a toggle there opens the editor, and only open mode goes back
    // to the handle.
    edge.setMode(edge.mode() != EdgeService::Mode::open ? EdgeService::Mode::open : EdgeService::Mode::handle);
}

void applyDesktopMotion(Store& store, bool motion) {
    store.applyToDesktop(store.desktop(), false, motion, false);
}

void setShuffleMinutes(Store& store, int64_t minutes) { store.setShuffleMinutes(minutes); }

void placeHandle(Store& store, Edge edge) {
    store.setEdge(edge);
    // Choosing an edge also brings back a handle that was hidden.
    store.setHandleHidden(false);
}

void hideHandle(Store& store) { store.setHandleHidden(true); }

void applyPresetToDesktop(Store& store, const Preset& preset) {
    store.commitLook(preset.look);
    store.setMotion(preset.motion);
    store.applyToDesktop(preset.look, true, preset.motion, false);
}

void saveDesktopAsPreset(Store& store, const std::optional<Look>& desktop, bool motion) {
    if (!desktop)
        return;
    const std::optional<QString> name = promptForName(QStringLiteral("Save as preset"), desktop->title());
    if (!name)
        return;
    Preset preset{QUuid::createUuid(), *name, *desktop, motion};
    store.editPresets([&](std::vector<Preset>& presets) { presets.push_back(preset); });
}

void deferred(std::function<void()> work) { Scheduler::shared().after(0, std::move(work)); }

}  // namespace MenuActions
