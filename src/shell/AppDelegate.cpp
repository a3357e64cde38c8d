/*
 * Wires the store, the system events, the status item and the edge handle together at launch, and
 * keeps the wallpaper shuffle going. Store changes arrive in storeDidChange(), which compares them
 * with a snapshot of the last values acted on. The shuffle is a single delayed task that works out
 * its wait from a stored time and schedules its successor. terminate() only leaves the event loop;
 * the saving is done by applicationWillTerminate(). With no store passed in,
 * applicationDidFinishLaunching() has to run before the methods that use one.
 */
#include "shell/AppDelegate.h"

#include "model/Store.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/SystemEvents.h"
#include "render/PassthroughView.h"
#include "shell/ApplicationEvents.h"
#include "shell/EdgeService.h"
#include "shell/FirstRunService.h"
#include "shell/Lifecycle.h"
#include "shell/Links.h"
#include "shell/NativeLook.h"
#include "shell/PresetsMenu.h"
#include "shell/ShuffleSchedule.h"
#include "shell/StatusItem.h"
#include "shell/StatusMenu.h"
#include "shell/UpdateCheck.h"
#include "shell/WallpaperService.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>

Q_LOGGING_CATEGORY(lcShell, "tobrenvalt.shell")

namespace {

// Set by the constructor, and cleared by the destructor only if it still points at that object, so
// a newer delegate is not forgotten.
AppDelegate* runningDelegate = nullptr;

// The time the current shuffle interval counts from. It is kept in the store's defaults, not in a
// member, and scheduleShuffle() reads it back each time.
const QString lastServedKey = QStringLiteral("lastServed");
const QString onboardedKey = QStringLiteral("onboarded");

}  // namespace

AppDelegate::AppDelegate(Store* store, QObject* parent) : QObject(parent), store_(store) {
    runningDelegate = this;
}

AppDelegate::~AppDelegate() {
    if (shuffleTimer_)
        shuffleTimer_->cancel();
    // The store can outlive the delegate, so it must not keep callbacks made here.
    if (store_) {
        store_->onApply = nullptr;
        store_->onChange = nullptr;
    }
    if (runningDelegate == this)
        runningDelegate = nullptr;
}

AppDelegate* AppDelegate::instance() { return runningDelegate; }

// A missing value counts as not onboarded. The store must be set by now.
bool AppDelegate::isOnboarded() const { return store_->defaults().boolValue(onboardedKey).value_or(false); }

void AppDelegate::takeSnapshot() { applied_ = {store_->shuffleMinutes(), store_->edge(), store_->handleHidden()}; }

void AppDelegate::applicationDidFinishLaunching() {
    NativeLook::apply();
    // The main menu's part on this platform: the Quit and Close shortcuts,
    // and quit requests taken over from Qt.
    QPointer<AppDelegate> self = this;
    applicationEvents_ = new ApplicationEvents(
        {[self] {
             if (self)
                 self->terminate();
         },
         [self] {
             if (self && self->statusItem_)
                 self->statusItem_->updateIcon();
         }},
        this);

    if (!store_)
        store_ = &Store::shared();

    if (isOnboarded())
        installEdgeHandle(EdgeService::shared());

    // Taken before onChange is connected, so the first change is compared with the values at
    // launch and not with the defaults of Applied.
    takeSnapshot();

    WallpaperService::shared().refresh();

    systemEvents_ = new SystemEvents(this);
    connect(systemEvents_, &SystemEvents::willSleep, this, [] { WallpaperService::shared().flush(); });
    connect(systemEvents_, &SystemEvents::didWake, this, [this] {
        PassthroughView::wakeAll();  // display links restart on the woken displays
        WallpaperService::shared().refresh();
        // The wait is worked out again from the wall clock, so time spent asleep counts towards
        // the interval.
        scheduleShuffle();
    });
    connect(systemEvents_, &SystemEvents::activeSpaceChanged, this,
            [] { WallpaperService::shared().reassertPictures(); });
    systemEvents_->start();

    store_->onApply = [](bool continueEditorPhase) { WallpaperService::shared().apply(continueEditorPhase); };

    scheduleShuffle();

    store_->onChange = [self] {
        if (self)
            self->storeDidChange();
    };

    // A desktop's icons window can map after the program started (a slow
    // login): look again, at most once a second however busy the session is.
    connect(systemEvents_, &SystemEvents::windowsChanged, this, [this] {
        // The first event of a burst starts the wait and the others are dropped while it is
        // pending. Events at 0, 0.3 and 0.9 seconds give one look at 1.0; an event at 1.2 starts a
        // new wait.
        if (desktopRecheck_ && desktopRecheck_->isPending())
            return;
        desktopRecheck_ = Scheduler::shared().after(1.0, [] { WallpaperService::shared().recheckForeignDesktop(); });
    });
    // Without a compositor the panel is cut to what it draws; a new one is
    // built for whichever way transparency now shows.
    connect(systemEvents_, &SystemEvents::compositorChanged, this, [] { EdgeService::shared().rebuildPanel(); });
    // The panel's place comes from the screen's visible area, so it has to be built again when
    // screens change.
    connect(systemEvents_, &SystemEvents::screensChanged, this, [] {
        EdgeService::shared().rebuildPanel();
        WallpaperService::shared().refresh();
    });

    statusMenu_ = std::make_unique<StatusMenu>(*store_, StatusMenu::Handlers{[self] {
                                                                                 if (self)
                                                                                     self->checkForUpdates();
                                                                             },
                                                                             [self] {
                                                                                 if (self)
                                                                                     self->terminate();
                                                                             }});
    statusItem_ = new StatusItem(statusMenu_->menu(), this);
    QPointer<StatusItem> item = statusItem_;
    // Both functions hold a guarded pointer because the edge service may ask after the item is
    // gone. It then gets an empty rectangle and false, so no press counts as being on the icon.
    EdgeService::shared().setTrayIcon({[item] { return item ? item->iconGeometry() : QRect(); },
                                       [item] { return item && item->isDrawnByHost(); }});
    connect(statusItem_, &StatusItem::activated, this, [] { EdgeService::shared().trayIconActivated(); });
    connect(statusItem_, &StatusItem::shown, this, [] { qCInfo(lcShell) << "status item shown"; });
    // The item may have been shown before the signal was connected, so its state is checked once
    // here.
    if (statusItem_->isShown())
        qCInfo(lcShell) << "status item shown";

    if (!isOnboarded())
        FirstRunService::shared().show();
    qCInfo(lcShell) << "launched";
}

void AppDelegate::applicationShouldHandleReopen() {
    qCInfo(lcShell) << "reopen requested";
    if (!isOnboarded()) {
        FirstRunService::shared().show();
        return;
    }
    EdgeService& edge = EdgeService::shared();
    // The launch installs the handle only when onboarding was already done, so after a first run
    // in this same process it may not be there yet.
    installEdgeHandle(edge);
    edge.setMode(EdgeService::Mode::open);
}

void AppDelegate::applicationWillTerminate() {
    // The flag keeps a second call from saving again, and also turns commitSessionData() into a
    // no-op afterwards.
    if (terminated_ || !store_)
        return;
    terminated_ = true;
    Lifecycle::markTerminating();
    if (shuffleTimer_)
        shuffleTimer_->cancel();
    // Comes before the save, so that a look put back here is the one that gets written.
    FirstRunService::shared().restoreLookIfAbandoned();
    store_->flushSave();
    WallpaperService::shared().flush();
    qCInfo(lcShell) << "quit";
}

void AppDelegate::commitSessionData() {
    if (terminated_ || !store_)
        return;
    store_->flushSave();
    WallpaperService::shared().flush();
}

void AppDelegate::terminate() {
    // Set before the loop is left, so code that runs while it unwinds can already tell that the
    // program is ending.
    Lifecycle::markTerminating();
    // exit() leaves every event loop (also a modal one) without sending
    // the windows close events.
    QCoreApplication::exit(0);
}

void AppDelegate::storeDidChange() {
    if (store_->shuffleMinutes() != applied_.minutes) {
        // A new interval counts from now. Otherwise, going from 600 minutes to 10 when the last
        // change was 30 minutes ago would make the next one due at once.
        store_->defaults().set(lastServedKey, Clock::shared().wallNow());
        scheduleShuffle();
    }
    // The edge decides the panel's position, which is computed only when it is built.
    if (store_->edge() != applied_.edge)
        EdgeService::shared().rebuildPanel();
    if (store_->handleHidden() != applied_.hidden)
        EdgeService::shared().setMode(EdgeService::Mode::handle);
    // Last, because the comparisons above need the old values.
    takeSnapshot();
}

void AppDelegate::scheduleShuffle() {
    // At most one shuffle task exists, so calling this method repeatedly is harmless. An interval
    // below 1 means no shuffle, and by then the old task is already gone.
    if (shuffleTimer_) {
        shuffleTimer_->cancel();
        shuffleTimer_.reset();
    }
    const int64_t minutes = store_->shuffleMinutes();
    if (minutes < 1)
        return;
    const QDateTime now = Clock::shared().wallNow();
    std::optional<QDateTime> lastServed = store_->defaults().dateValue(lastServedKey);
    // With no usable date the interval starts now, and the date is stored so that later calls
    // count from the same moment.
    if (!lastServed || !lastServed->isValid()) {
        store_->defaults().set(lastServedKey, now);
        lastServed = now;
    }
    const ShuffleDelay delay = shuffleDelay(*lastServed, minutes, now);
    // Remembered for shuffleTimerFired(), which must not change the wallpaper when only a part of
    // the wait has passed.
    shuffleClamped_ = delay.clamped;
    QPointer<AppDelegate> self = this;
    shuffleTimer_ = Scheduler::shared().after(delay.seconds, [self] {
        if (self)
            self->shuffleTimerFired();
    });
}

void AppDelegate::shuffleTimerFired() {
    // A delay longer than a timer holds was cut short: look again.
    if (shuffleClamped_) {
        scheduleShuffle();
        return;
    }
    store_->newWallpaper();
    // Counts from the moment the change was really made, so a late timer does not shorten the next
    // interval.
    store_->defaults().set(lastServedKey, Clock::shared().wallNow());
    scheduleShuffle();
}

void AppDelegate::checkForUpdates() {
    // Made at the first check and used again for later ones.
    if (!updateCheck_)
        updateCheck_ = new UpdateCheck(QUrl(QString::fromLatin1(Links::updateManifest)),
                                       QStringLiteral(TOBRENVALT_VERSION), this);
    updateCheck_->start();
}

QMenu* AppDelegate::makePresetsMenu(QWidget* parent) {
    // Prefers the running delegate's store, so a store passed to the constructor is also the one
    // the menu works on.
    Store& store = runningDelegate && runningDelegate->store_ ? *runningDelegate->store_ : Store::shared();
    return PresetsMenu::make(store, parent);
}
