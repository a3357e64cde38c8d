/*
 * Registers a first-run service that either opens the installed edge panel or sets up the handle
 * and an empty desktop.
 */
#include "shell/FirstRunStandIn.h"

#include "model/Store.h"
#include "shell/EdgeService.h"

void FirstRunStandIn::show() {
    EdgeService& edge = EdgeService::shared();
    if (edge.isInstalled()) {
        edge.setMode(EdgeService::Mode::open);
        return;
    }
    installEdgeHandle(edge);
    if (!store_.desktop())
        store_.applyToDesktop(std::nullopt, true, std::nullopt, false);
}

void installFirstRunStandIn() {
    // Static because the registry does not own it.
    static FirstRunStandIn standIn(Store::shared());
    FirstRunService::setShared(&standIn);
}
