/*
 * Runs the first-run window: a preview panel on the left, and a column with counter, step pages
 * and footer on the right. The current step is held here, and setStep passes each change on to the
 * counter, footer, preview and pages. Step 0 plays the starter looks as a slide show through the
 * Store's transitions, step 2 previews the picked look the same way, and only its primary button
 * commits the look and applies it to the desktop. Steam, slide show and the motion check run while
 * the window is visible and stop when it hides or is about to close.
 */
#include "onboarding/OnboardingView.h"

#include "model/Store.h"
#include "onboarding/FirstRun.h"
#include "onboarding/Footer.h"
#include "onboarding/OnboardingSteps.h"
#include "onboarding/PreviewPanel.h"
#include "onboarding/StarterBowls.h"
#include "onboarding/StepStack.h"
#include "onboarding/Switch.h"
#include "platform/LoginItem.h"
#include "platform/MotionPreference.h"
#include "shell/BrandMark.h"
#include "shell/Links.h"
#include "shell/Prompts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int columnPadding = 44;
constexpr int counterTop = 52;
constexpr int columnBottom = 36;
}  // namespace

OnboardingView::OnboardingView(FirstRun& firstRun, QWidget* parent)
    : QWidget(parent), firstRun_(firstRun), store_(firstRun.store()), bowl_(starterBowls().front().id),
      atLogin_(LoginItemService::shared().isEnabled()) {
    // Panel and column have fixed places, both 560 high, with the column 440 wide beside the
    // panel; they do not follow a resize.
    preview_ = new PreviewPanel(this);
    preview_->setGeometry(0, 0, PreviewPanel::panelWidth, 560);

    auto* column = new QWidget(this);
    column->setGeometry(PreviewPanel::panelWidth, 0, 440, 560);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(columnPadding, counterTop, columnPadding, columnBottom);
    layout->setSpacing(0);
    counter_ = new StepCounter(column);
    layout->addWidget(counter_, 0, Qt::AlignLeft);

    steps_ = new StepStack(column);
    welcome_ = new WelcomeStep;
    ladle_ = new LadleStep(store_);
    bowlStep_ = new BowlStep(store_, [this](const Bowl& bowl) { pickBowl(bowl); });
    warm_ = new WarmStep(store_, Binding<bool>([this] { return atLogin_; }, [this](const bool& on) { setAtLogin(on); }),
                         [this] { openMakerPage(); });
    // The order matters: a page's position in the stack is the step number that setStep hands to
    // setCurrent.
    for (QWidget* step : std::initializer_list<QWidget*>{welcome_, ladle_, bowlStep_, warm_})
        steps_->addPage(step);
    layout->addWidget(steps_, 1);

    footer_ = new Footer(column);
    footer_->back()->setAction([this] { goBack(); });
    footer_->primary()->setAction([this] { primaryAction(); });
    layout->addWidget(footer_);

    // Brings the children to the starting state directly and without animation, since setStep(0)
    // would return early and the Store's signals fire only on later changes.
    bowlStep_->setChosen(bowl_);
    preview_->setStep(0, false);
    preview_->setEdge(store_.edge());
    preview_->setCaption(bowlCaption(store_.look()), false);
    refreshPreview();

    motionWatch_.setInterval(1000);
    // The Reduce Motion preference is polled once a second, as refreshPreview reads it afresh on
    // each call.
    connect(&motionWatch_, &QTimer::timeout, this, [this] { refreshPreview(); });
    connect(&store_, &Store::lookChanged, this, [this] { preview_->setCaption(bowlCaption(store_.look()), true); });
    connect(&store_, &Store::motionChanged, this, [this] { refreshPreview(); });
    connect(&store_, &Store::edgeChanged, this, [this] { preview_->setEdge(store_.edge()); });
}

OnboardingView::~OnboardingView() { stopSlideShow(); }

void OnboardingView::setStep(int step, bool animated) {
    // Makes goBack on step 0 harmless: -1 becomes 0, which is the current step, so nothing
    // happens.
    step = std::clamp(step, 0, stepCount - 1);
    if (step == step_)
        return;
    // Has to be stored before the calls below, because refreshPreview, updateSteam and cycleBowls
    // all read it.
    step_ = step;
    counter_->setStep(step);
    footer_->setStep(step, animated);
    preview_->setStep(step, animated);
    // The slide show may have left another look in the Store, so the one marked in the list is
    // brought back.
    if (step == 2)
        reselectBowl();
    steps_->setCurrent(step, animated);
    refreshPreview();
    updateSteam();
    // The slide show belongs to step 0: leaving it stops it, coming back
    // starts it again from the first starter look.
    cycleBowls();
}

// The brand mark steams while the welcome step shows.
void OnboardingView::updateSteam() { welcome_->setSteaming(step_ == 0 && isVisible() && !closing_); }

void OnboardingView::goBack() { setStep(step_ - 1); }

void OnboardingView::primaryAction() {
    // While the window is closing, a late click must not commit a look or finish a second time.
    if (closing_)
        return;
    switch (step_) {
    case 0:
    case 1:
        setStep(step_ + 1);
        return;
    case 2: {
        // If the id is not among the starter looks, the look last noted in the first run is served
        // instead.
        const Bowl* chosen = bowlWithId(bowl_);
        const Look served = chosen ? chosen->look : firstRun_.chosenBowlLook();
        // The look from before the first run goes onto the undo history
        // while the look shown on this step is still the working look; the
        // desktop gets the working look only once it is committed.
        if (const std::optional<Look>& before = firstRun_.lookBeforeOnboarding())
            store_.pushHistory(*before);
        store_.commitLook(served);
        store_.applyToDesktop(std::nullopt, true, std::nullopt, true);
        firstRun_.markServed();
        setStep(3);
        return;
    }
    default:
        firstRun_.finishOnboarding();
        return;
    }
}

// Only previews the look: it is noted in the first run and shown by a transition, but not
// committed until the primary button of step 2. Picking the look already shown starts no
// transition.
void OnboardingView::pickBowl(const Bowl& bowl) {
    bowl_ = bowl.id;
    firstRun_.setChosenBowlLook(bowl.look);
    bowlStep_->setChosen(bowl_);
    if (store_.look() != bowl.look)
        store_.beginTransition(bowl.look);
}

void OnboardingView::reselectBowl() {
    const Bowl* bowl = bowlWithId(bowl_);
    if (!bowl)
        return;
    firstRun_.setChosenBowlLook(bowl->look);
    if (store_.look() != bowl->look)
        store_.beginTransition(bowl->look);
}

// Called by the switch's binding. The switch changes at once, and the login item is set
// afterwards; if that fails, applyLaunchAtLogin puts the switch back.
void OnboardingView::setAtLogin(bool on) {
    if (atLogin_ == on)
        return;
    atLogin_ = on;
    warm_->loginSwitch()->refresh();
    applyLaunchAtLogin(on);
}

void OnboardingView::applyLaunchAtLogin(bool on) {
    // It may show an alert: one event-loop turn later, outside the click.
    // It runs even when the window has closed meanwhile.
    QPointer<OnboardingView> self(this);
    loginWork_ = Scheduler::shared().after(0, [self, on] {
        // The order of the test matters: the login item is set first, even if the view is gone,
        // and only a failure with the view still there goes on to correct the switch.
        if (setLaunchAtLogin(on) || !self)
            return;
        // The switch shows the login item's real state. Putting it back is
        // not a change of the user's: nothing is asked of the login item.
        self->atLogin_ = LoginItemService::shared().isEnabled();
        self->warm_->loginSwitch()->refresh();
    });
}

void OnboardingView::openMakerPage() { openLink(QString::fromLatin1(Links::makerAboutPage)); }

void OnboardingView::windowWillClose() {
    // Stays set from here on, so that later calls to updateSteam and cycleBowls, which may come
    // while the window is still visible, start nothing again.
    closing_ = true;
    motionWatch_.stop();
    stopSlideShow();
    welcome_->setSteaming(false);
}

void OnboardingView::refreshPreview() {
    const bool reduce = MotionPreference::reduceMotion();
    // The still or animated choice counts only from step 2, where it is offered: with motion off,
    // step 1 still moves and step 2 is frozen. Reduce Motion freezes every step.
    preview_->setFrozen(reduce || (step_ >= 2 && !store_.motion()));
    preview_->setStill(reduce);
}

void OnboardingView::cycleBowls() {
    // Cancelling first keeps to one pending slide; two chains would change the looks at double
    // pace.
    stopSlideShow();
    if (step_ != 0 || closing_ || !isVisible())
        return;
    const Look& first = starterBowls().front().look;
    if (store_.look() != first)
        store_.beginTransition(first);
    slideIndex_ = 0;
    // Under Reduce Motion the first look stays up and no slide is booked.
    if (MotionPreference::reduceMotion())
        return;
    QPointer<OnboardingView> self(this);
    slideTask_ = Scheduler::shared().after(slideInterval, [self] {
        if (self)
            self->nextSlide();
    });
}

void OnboardingView::nextSlide() {
    if (step_ != 0 || closing_)
        return;
    const std::vector<Bowl>& bowls = starterBowls();
    // Wraps round after the last look: with six looks, index 5 is followed by 0. The list must not
    // be empty.
    slideIndex_ = (slideIndex_ + 1) % int(bowls.size());
    const Look& look = bowls.at(size_t(slideIndex_)).look;
    if (store_.look() != look)
        store_.beginTransition(look);
    QPointer<OnboardingView> self(this);
    slideTask_ = Scheduler::shared().after(slideInterval, [self] {
        if (self)
            self->nextSlide();
    });
}

void OnboardingView::stopSlideShow() {
    if (slideTask_) {
        slideTask_->cancel();
        slideTask_.reset();
    }
}

void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshPreview();
    motionWatch_.start();
    updateSteam();
    // A show event during a running slide show must not throw it back to the first look.
    if (!isSlideShowRunning())
        cycleBowls();
}

void OnboardingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    motionWatch_.stop();
    stopSlideShow();
    welcome_->setSteaming(false);
}

void OnboardingView::mousePressEvent(QMouseEvent* event) {
    // What no control takes moves the window, as a title bar would, once
    // the pointer has moved with the button held: a window manager asked to
    // move on the press alone would wait for a release that already came.
    if (event->button() == Qt::LeftButton) {
        dragStart_ = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void OnboardingView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The distance is the sum of both directions: 6 across and 5 down make 11, which passes a
    // threshold of 10.
    if ((event->position().toPoint() - *dragStart_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the move starts, so one press starts at most one system move, even if the
    // release never arrives here.
    dragStart_.reset();
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemMove();
}

void OnboardingView::mouseReleaseEvent(QMouseEvent* event) {
    dragStart_.reset();
    QWidget::mouseReleaseEvent(event);
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, PreviewPanel::panelWidth, height()), Color::ink());
    painter.fillRect(QRect(PreviewPanel::panelWidth, 0, width() - PreviewPanel::panelWidth, height()), Color::cream());
}
