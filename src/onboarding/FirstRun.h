#pragma once

#include "model/Look.h"
#include "platform/Scheduler.h"
#include "shell/FirstRunService.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class OnboardingWindow;
class Store;

// The first run of the program: opening its window, what it remembers
// across the window's life (the look from before, whether a wallpaper was
// served, the last picked starter look), everything that happens when the
// window closes (however it closes), the "Let's eat" finish and the restore
// at quit. It works on the real store. Main thread only.
class FirstRun final : public QObject, public FirstRunService {
    Q_OBJECT
public:
    explicit FirstRun(Store& store, QObject* parent = nullptr);
    ~FirstRun() override;

    // The program's first run, over Store::shared().
    static FirstRun& shared();

    Store& store() const { return store_; }

    // Opens the window, or brings the open one forward (then nothing else
    // changes). A new window is fronted one event-loop turn after it is made.
    void showOnboarding();
    // The window is closing, whatever closed it: "onboarded" is written, the
    // look from before comes back unless something was served (and the
    // desktop gets the last picked starter look when it has none), the
    // handle is installed.
    void onboardingWindowWillClose();
    // The last step's finish: closes the window, installs the handle and
    // peeks its quick column for 3.5 s.
    void finishOnboarding();
    // At quit, before the pending save: while the window is open and has
    // served nothing, the look from before the first run is put back.
    void restoreLookIfOnboardingAbandoned();

    OnboardingWindow* window() const;
    const std::optional<Look>& lookBeforeOnboarding() const { return lookBefore_; }
    bool onboardingServed() const { return served_; }
    // Step 2's "Serve it" put a look on the desktop.
    void markServed() { served_ = true; }
    // The look of the starter look last picked; kept for the process.
    const Look& chosenBowlLook() const;
    void setChosenBowlLook(const Look& look) { chosenBowlLook_ = look; }

    // Whether windows are being closed because the program quits; such a
    // close is not the user's and runs nothing. The shell's lifecycle
    // unless a test sets another.
    std::function<bool()> isQuitting;

    static constexpr double peekSeconds = 3.5;

    // FirstRunService
    void show() override { showOnboarding(); }
    bool isOpen() const override;
    bool hasServed() const override { return served_; }
    void restoreLookIfAbandoned() override { restoreLookIfOnboardingAbandoned(); }

private:
    void frontOnboardingWindow(OnboardingWindow* window);

    Store& store_;
    QPointer<OnboardingWindow> window_;
    std::optional<Look> lookBefore_;
    bool served_ = false;
    mutable std::optional<Look> chosenBowlLook_;
    DelayedTaskHandle frontWork_;
};

// Makes the program's first run the shell's first-run service.
void installFirstRun();
