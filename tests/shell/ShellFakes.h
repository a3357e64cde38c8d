#pragma once

// Recording stand-ins for the services the shell talks to, installed as the
// shared ones for a test's lifetime, over a store of its own.

#include "model/Store.h"
#include "platform/Alerts.h"
#include "platform/LoginItem.h"
#include "platform/VirtualTime.h"
#include "shell/EdgeService.h"
#include "shell/FirstRunService.h"
#include "shell/WallpaperService.h"
#include "support/ScriptedAlerts.h"
#include "support/TempDefaults.h"
#include "support/TestDoubles.h"

#include <QLineEdit>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

// Everything the fakes were asked, in order.
struct CallLog {
    QStringList calls;
    void add(const QString& call) { calls << call; }
    int count(const QString& call) const { return int(calls.count(call)); }
};

struct FakeWallpaper final : WallpaperService {
    explicit FakeWallpaper(CallLog& log) : log(log) {}
    void refresh() override { log.add(QStringLiteral("wallpaper.refresh")); }
    void apply(bool continueEditorPhase) override {
        log.add(QStringLiteral("wallpaper.apply(%1)").arg(continueEditorPhase ? "true" : "false"));
    }
    void flush() override { log.add(QStringLiteral("wallpaper.flush")); }
    void reassertPictures() override { log.add(QStringLiteral("wallpaper.reassert")); }
    void recheckForeignDesktop() override { log.add(QStringLiteral("wallpaper.recheck")); }
    CallLog& log;
};

struct FakeEdge final : EdgeService {
    explicit FakeEdge(CallLog& log) : log(log) {}
    void install() override { log.add(QStringLiteral("edge.install")); }
    void rebuildPanel() override { log.add(QStringLiteral("edge.rebuild")); }
    void setMode(Mode mode) override {
        log.add(QStringLiteral("edge.mode(%1)").arg(mode == Mode::open ? "open" : mode == Mode::quick ? "quick" : "handle"));
        EdgeService::setMode(mode);
    }
    CallLog& log;
};

struct FakeFirstRun final : FirstRunService {
    explicit FakeFirstRun(CallLog& log) : log(log) {}
    void show() override {
        log.add(QStringLiteral("firstRun.show"));
        if (onShow)
            onShow();
    }
    void restoreLookIfAbandoned() override { log.add(QStringLiteral("firstRun.restore")); }
    std::function<void()> onShow;
    CallLog& log;
};

// A store over temporary defaults in virtual time, with every shell service
// replaced by a recording fake.
struct ShellHarness {
    VirtualTime time;
    VirtualTime::Scope timeScope{time};
    TempDefaults defaults;
    CallLog log;
    FakeWallpaper wallpaper{log};
    FakeEdge edge{log};
    FakeFirstRun firstRun{log};
    FakeLoginItem loginItem;
    ScriptedAlerts alerts;
    std::unique_ptr<Store> store;
    std::vector<bool> applies;  // onApply's argument, per apply

    ShellHarness() {
        WallpaperService::setShared(&wallpaper);
        EdgeService::setShared(&edge);
        FirstRunService::setShared(&firstRun);
        LoginItemService::setShared(&loginItem);
        AlertPresenter::setShared(&alerts);
        makeStore();
    }
    ~ShellHarness() {
        store.reset();
        WallpaperService::setShared(nullptr);
        EdgeService::setShared(nullptr);
        FirstRunService::setShared(nullptr);
        LoginItemService::setShared(nullptr);
        AlertPresenter::setShared(nullptr);
    }
    // A store that reads the defaults as a launch would.
    void makeStore() {
        store.reset();
        store = std::make_unique<Store>(*defaults);
    }
    void recordApplies() {
        store->onApply = [this](bool continueEditorPhase) { applies.push_back(continueEditorPhase); };
    }
    // One event-loop turn of deferred work.
    void turn() { time.runDue(); }
};
