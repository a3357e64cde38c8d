#pragma once

// What the shell asks of the desktop wallpaper. The default does nothing, so
// the shell runs before the wallpaper is there; the wallpaper installs itself
// with setShared.
class WallpaperService {
public:
    virtual ~WallpaperService() = default;
    // Re-reads the screens and shows the desktop look on them.
    virtual void refresh() {}
    // Shows the store's desktop look after an apply.
    virtual void apply(bool continueEditorPhase) { (void)continueEditorPhase; }
    // Saves the animation phase and writes pending still pictures at once.
    virtual void flush() {}
    // Sets the latest pictures again where the desktop lost them.
    virtual void reassertPictures() {}
    // The session's windows changed: refresh if a desktop icons window came or went.
    virtual void recheckForeignDesktop() {}

    static WallpaperService& shared();
    // Installs a service (not owned); nullptr puts the no-op one back.
    static void setShared(WallpaperService* service);
};
