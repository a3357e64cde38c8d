/*
 * Opens the onboarding window and settles which look the store keeps when it goes away. Opening
 * remembers the store's look and clears served_; closing puts that look back unless something was
 * served. Quitting with the window open can restore it too, and whichever restore runs first
 * empties lookBefore_, so it happens once. The window is shown by a task held in frontWork_, which
 * a new opening or the destructor can cancel.
 */
#include "onboarding/FirstRun.h"

#include "model/Store.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindow.h"
#include "onboarding/PreviewPanel.h"
#include "onboarding/StarterBowls.h"
#include "platform/AppPresence.h"
#include "platform/Defaults.h"
#include "render/Renderer.h"
#include "shell/EdgeService.h"
#include "shell/Lifecycle.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QStyle>

namespace {
Q_LOGGING_CATEGORY(lcFirstRun, "tobrenvalt.firstrun")
const QString onboardedKey = QStringLiteral("onboarded");
}  // namespace

FirstRun::FirstRun(Store& store, QObject* parent) : QObject(parent), isQuitting(Lifecycle::isTerminating), store_(store) {}

FirstRun::~FirstRun() {
    if (frontWork_)
        frontWork_->cancel();
    // The shared service is cleared only if it is this object; another one set in its place stays.
    if (FirstRunService* self = this; &FirstRunService::shared() == self)
        FirstRunService::setShared(nullptr);
    // A window still open belongs to this first run: it goes without running
    // the close steps.
    if (window_) {
        window_->detach();
        delete window_;
    }
}

FirstRun& FirstRun::shared() {
    // Not a child of the application: the window it owns is a top-level
    // widget, which the application itself deletes at exit.
    static FirstRun* firstRun = new FirstRun(Store::shared());
    return *firstRun;
}

OnboardingWindow* FirstRun::window() const { return window_; }

bool FirstRun::isOpen() const { return window_ != nullptr; }

const Look& FirstRun::chosenBowlLook() const {
    // Until a look is picked, the first starter look stands in. It is stored on first use, so the
    // returned reference stays valid after the call.
    if (!chosenBowlLook_)
        chosenBowlLook_ = starterBowls().front().look;
    return *chosenBowlLook_;
}

void FirstRun::showOnboarding() {
    if (window_) {
        window_->front();
        return;
    }
    // Taken before the window exists, so nothing done in it can alter the look to return to.
    lookBefore_ = store_.look();
    served_ = false;
    // The slide show blends through the six starter looks; their programs
    // are built now, on the builder's thread, so that no slide waits.
    if (Renderer::contextAvailable()) {
        std::vector<Look> looks;
        for (const Bowl& bowl : starterBowls())
            looks.push_back(bowl.look);
        Renderer::warm(looks);
    }

    auto* window = new OnboardingWindow(*this);
    connect(window->view()->previewPanel(), &PreviewPanel::firstFramePainted, this,
            [] { qCInfo(lcFirstRun) << "first-run window painted"; });
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->availableGeometry()));
    window_ = window;
    AppPresence::shared().setPolicy(AppPresence::Policy::regular);
    // The window may be deleted before the task runs; the QPointer is then null and the task does
    // nothing.
    QPointer<OnboardingWindow> made = window;
    if (frontWork_)
        frontWork_->cancel();
    frontWork_ = Scheduler::shared().after(0, [this, made] {
        if (made)
            frontOnboardingWindow(made);
    });
}

void FirstRun::frontOnboardingWindow(OnboardingWindow* window) {
    window->show();
    window->front();
    qCInfo(lcFirstRun) << "first-run window shown";
}

void FirstRun::onboardingWindowWillClose() {
    // Cleared first, so isOpen() is already false for whatever reacts to the store changes below.
    window_ = nullptr;
    store_.defaults().set(onboardedKey, true);
    AppPresence::shared().setPolicy(AppPresence::Policy::accessory);
    if (!served_) {
        if (lookBefore_)
            store_.setLook(*lookBefore_);
        lookBefore_.reset();
        // A desktop look that already exists is left alone. Passing no motion makes the store
        // apply its current motion setting.
        if (!store_.desktop())
            store_.applyToDesktop(chosenBowlLook(), true, std::nullopt, false);
    } else {
        lookBefore_.reset();
    }
    installEdgeHandle(EdgeService::shared());
}

void FirstRun::finishOnboarding() {
    if (window_)
        window_->close();
    EdgeService& edge = EdgeService::shared();
    installEdgeHandle(edge);
    edge.peek(peekSeconds);
}

void FirstRun::restoreLookIfOnboardingAbandoned() {
    // Nothing to undo once the window is gone, a look was served or the restore has already run.
    if (!window_ || served_ || !lookBefore_)
        return;
    store_.setLook(*lookBefore_);
    lookBefore_.reset();
}

void installFirstRun() { FirstRunService::setShared(&FirstRun::shared()); }
