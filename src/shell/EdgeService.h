#pragma once

#include "shell/EdgeState.h"

#include <QObject>
#include <QRect>

#include <functional>

// What the shell asks of the edge handle and its panel. The default keeps the
// mode and the installed flag and does nothing else, so the menu and the
// launch work before the panel exists; the edge controller installs itself
// with setShared.
class EdgeService : public QObject {
    Q_OBJECT
public:
    using Mode = EdgeState::Mode;

    virtual bool isInstalled() const { return installed_; }
    virtual void setInstalled(bool installed) { installed_ = installed; }
    // Builds the handle and its panel (once per run).
    virtual void install() {}
    // Builds the panel again (the edge or the screens changed).
    virtual void rebuildPanel() {}
    virtual Mode mode() const { return mode_; }
    virtual void setMode(Mode mode) {
        const bool changed = mode_ != mode;
        mode_ = mode;
        if (changed)
            Q_EMIT modeChanged();
    }
    // After a save or open panel: the policy back, the panel in front.
    virtual void restoreAfterModal(bool wasRegular) { (void)wasRegular; }
    // Opens the quick column for `seconds` (the first run's farewell).
    virtual void peek(double seconds) { (void)seconds; }

    // The program's own tray icon. A press on it is no press in another
    // program, so it leaves the panel (and the editor in it) as it is.
    struct TrayIcon {
        // Where it is on the screen; empty when the tray does not say.
        std::function<QRect()> geometry;
        // True when another process draws it (a StatusNotifier host): a
        // press on it then reaches us only as the activation that follows.
        std::function<bool()> drawnByHost;
    };
    virtual void setTrayIcon(TrayIcon icon) { (void)icon; }
    // The tray reported a press on our icon (an activation, or our menu
    // opening from it).
    virtual void trayIconActivated() {}

    static EdgeService& shared();
    // Installs a service (not owned); nullptr puts the default one back.
    static void setShared(EdgeService* service);

Q_SIGNALS:
    void modeChanged();

private:
    bool installed_ = false;
    Mode mode_ = Mode::handle;
};

// The one way to install the handle: if not installed, mark it installed,
// then build it.
void installEdgeHandle(EdgeService& edge);
