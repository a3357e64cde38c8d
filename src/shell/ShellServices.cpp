/*
 * Holds the process-wide instance behind each service's shared() and lets setShared swap it. The
 * slot does not own an override, which must outlive its use; passing null brings the fallback
 * back.
 */
#include "shell/EdgeService.h"
#include "shell/FirstRunService.h"
#include "shell/WallpaperService.h"

namespace {

// A shared service with a replaceable override, as each of the three needs.
template <class Service>
struct Slot {
    Service* override_ = nullptr;
    // The fallback is built on the first call that finds no override.
    Service& get() {
        static Service fallback;
        return override_ ? *override_ : fallback;
    }
};

Slot<WallpaperService> wallpaperSlot;
Slot<EdgeService> edgeSlot;
Slot<FirstRunService> firstRunSlot;

}  // namespace

WallpaperService& WallpaperService::shared() { return wallpaperSlot.get(); }
void WallpaperService::setShared(WallpaperService* service) { wallpaperSlot.override_ = service; }

EdgeService& EdgeService::shared() { return edgeSlot.get(); }
void EdgeService::setShared(EdgeService* service) { edgeSlot.override_ = service; }

FirstRunService& FirstRunService::shared() { return firstRunSlot.get(); }
void FirstRunService::setShared(FirstRunService* service) { firstRunSlot.override_ = service; }

void installEdgeHandle(EdgeService& edge) {
    if (edge.isInstalled())
        return;
    // Marked before installing, so a nested call during install() returns early.
    edge.setInstalled(true);
    edge.install();
}
