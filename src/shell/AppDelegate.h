#pragma once

#include "model/Look.h"
#include "platform/Scheduler.h"

#include <QObject>

#include <cstdint>
#include <memory>

class ApplicationEvents;
class QMenu;
class QWidget;
class StatusItem;
class StatusMenu;
class Store;
class SystemEvents;
class UpdateCheck;

// The program's life: the launch sequence, the answer to a reopen, the quit
// steps, the store's change callback and the shuffle timer. One per process;
// everything runs on the main thread.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // `store` empty: Store::shared(), made at its step of the launch.
    explicit AppDelegate(Store* store = nullptr, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The running delegate, if any.
    static AppDelegate* instance();

    void applicationDidFinishLaunching();
    // Another launch asked this one to reopen.
    void applicationShouldHandleReopen();
    // The quit steps; they run once.
    void applicationWillTerminate();
    // The session is ending: saves what a quit would save, keeps running.
    void commitSessionData();
    // Ends the program through its normal quit, without closing windows.
    void terminate();

    void scheduleShuffle();
    void storeDidChange();
    void shuffleTimerFired();
    void checkForUpdates();

    // A new presets menu (for the edge panel's quick column); the caller owns it.
    static QMenu* makePresetsMenu(QWidget* parent = nullptr);

    Store& store() const { return *store_; }
    StatusMenu* statusMenu() const { return statusMenu_.get(); }
    StatusItem* statusItem() const { return statusItem_; }
    SystemEvents* systemEvents() const { return systemEvents_; }
    bool hasShuffleTimer() const { return shuffleTimer_ && shuffleTimer_->isPending(); }

private:
    struct Applied {
        int64_t minutes = 0;
        Edge edge = Edge::left;
        bool hidden = false;
    };
    bool isOnboarded() const;
    void takeSnapshot();

    Store* store_;
    std::unique_ptr<StatusMenu> statusMenu_;
    StatusItem* statusItem_ = nullptr;
    SystemEvents* systemEvents_ = nullptr;
    ApplicationEvents* applicationEvents_ = nullptr;
    UpdateCheck* updateCheck_ = nullptr;
    DelayedTaskHandle shuffleTimer_;
    DelayedTaskHandle desktopRecheck_;
    bool shuffleClamped_ = false;
    Applied applied_;
    bool terminated_ = false;
};
