#pragma once

// The first run over a store of its own in virtual time, with the edge
// handle, the login item and the alerts replaced by recording fakes, and
// every animation instant. Windows are real (Xvfb in CI).

#include "model/Store.h"
#include "onboarding/FirstRun.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindow.h"
#include "onboarding/StarterBowls.h"
#include "platform/Alerts.h"
#include "platform/AppPresence.h"
#include "platform/LoginItem.h"
#include "platform/MotionPreference.h"
#include "platform/VirtualTime.h"
#include "render/Renderer.h"
#include "shell/EdgeService.h"
#include "support/TempDefaults.h"
#include "support/TestDoubles.h"
#include "ui/Animations.h"

#include <QCoreApplication>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct RecordingEdge final : EdgeService {
    int installs = 0;
    std::vector<double> peeks;
    void install() override { ++installs; }
    void peek(double seconds) override { peeks.push_back(seconds); }
};

struct CountingAlerts final : AlertPresenter {
    std::vector<Alert> shown;
    int present(const Alert& alert) override {
        shown.push_back(alert);
        return AlertResponse::firstButton;
    }
};

// A look of the user's own, unlike every starter look.
inline Look usersOwnLook() {
    Look look;
    look.pattern = Pattern::plasma;
    look.palette = 40;
    look.seed = 99;
    return look;
}

inline const Look& bowlLook(const char* id) { return bowlWithId(QString::fromUtf8(id))->look; }

class OnboardingFixture : public ::testing::Test {
public:
    OnboardingFixture() {
        EdgeService::setShared(&edge);
        LoginItemService::setShared(&loginItem);
        AlertPresenter::setShared(&alerts);
        Renderer::setStore(&store);
        MotionPreference::setOverride(false);
        store.onApply = [this](bool continueEditorPhase) {
            applies.push_back(continueEditorPhase);
            if (onApply)
                onApply();
        };
        defaults->onChange = [this](const QString& key) { writes << key; };
    }
    ~OnboardingFixture() override {
        firstRun.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPresence::shared().setPolicy(AppPresence::Policy::accessory);
        MotionPreference::setOverride(std::nullopt);
        Renderer::setStore(nullptr);
        AlertPresenter::setShared(nullptr);
        LoginItemService::setShared(nullptr);
        EdgeService::setShared(nullptr);
    }

    // Opens the window as a first launch would and lets it come to the front.
    FirstRun& open() {
        if (!firstRun) {
            firstRun = std::make_unique<FirstRun>(store);
            firstRun->isQuitting = [this] { return quitting; };
        }
        firstRun->showOnboarding();
        time.runDue();
        return *firstRun;
    }
    OnboardingWindow* window() const { return firstRun ? firstRun->window() : nullptr; }
    OnboardingView& view() const { return *window()->view(); }
    // The primary button, `times` times.
    void primary(int times = 1) {
        for (int i = 0; i < times; ++i)
            view().primaryAction();
    }
    // Closes the window as its close button would, and lets Qt delete it.
    void closeWindow() {
        window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int writesOf(const char* key) const { return int(writes.count(QString::fromLatin1(key))); }
    bool onboarded() { return defaults->boolValue(QStringLiteral("onboarded")).value_or(false); }

    Animations::InstantScope instant{true};
    VirtualTime time{1000.0};
    VirtualTime::Scope scope{time};
    TempDefaults defaults;
    Store store{*defaults};
    RecordingEdge edge;
    FakeLoginItem loginItem;
    CountingAlerts alerts;
    std::vector<bool> applies;
    std::function<void()> onApply;
    QStringList writes;
    bool quitting = false;
    std::unique_ptr<FirstRun> firstRun;
};
