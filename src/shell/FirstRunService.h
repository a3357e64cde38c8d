#pragma once

// What the shell asks of the first-run window. The default does nothing
// until the window exists; it installs itself with setShared.
class FirstRunService {
public:
    virtual ~FirstRunService() = default;
    // Opens the window, or fronts it when it is already open.
    virtual void show() {}
    virtual bool isOpen() const { return false; }
    // True once the window has served a wallpaper.
    virtual bool hasServed() const { return false; }
    // At quit: while the window is open and has served nothing, the working
    // look from before the first run is put back.
    virtual void restoreLookIfAbandoned() {}

    static FirstRunService& shared();
    // Installs a service (not owned); nullptr puts the no-op one back.
    static void setShared(FirstRunService* service);
};
