/*
 * Forwards the shell's wallpaper calls to the shared Wallpaper, so callers need only the
 * WallpaperService interface.
 */
#include "shell/WallpaperAdapter.h"

#include "render/Wallpaper.h"
#include "shell/WallpaperService.h"

namespace {

class WallpaperAdapter final : public WallpaperService {
public:
    void refresh() override { Wallpaper::shared().refresh(); }
    void recheckForeignDesktop() override { Wallpaper::shared().recheckForeignDesktop(); }
    void apply(bool continueEditorPhase) override { Wallpaper::shared().apply(continueEditorPhase); }
    void flush() override { Wallpaper::shared().flush(); }
    void reassertPictures() override { Wallpaper::shared().reassertPictures(); }
};

}  // namespace

void installWallpaperService() {
    // The service is not owned by setShared, so the adapter must last; a repeated call installs
    // the same object.
    static WallpaperAdapter adapter;
    WallpaperService::setShared(&adapter);
}
