#pragma once

#include "platform/Scheduler.h"

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class BowlStep;
class FirstRun;
class Footer;
class LadleStep;
class PreviewPanel;
class StepCounter;
class StepStack;
class Store;
class WarmStep;
class WelcomeStep;
struct Bowl;

// The content of the first-run window: the live preview on the left, the
// step column on the right (counter, the step, the footer). It works on the
// first run's store: the slide show and the starter-look list make looks
// the working look through a transition, the steps' controls write the
// edge, the motion and the shuffle interval at once, and "Serve it" puts
// the chosen look on the desktop.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stepCount = 4;
    static constexpr double stepAnimation = 0.28;
    static constexpr double slideInterval = 2.8;

    explicit OnboardingView(FirstRun& firstRun, QWidget* parent = nullptr);
    ~OnboardingView() override;

    int step() const { return step_; }
    // Every change of step goes through here.
    void setStep(int step, bool animated = true);
    void goBack();
    void primaryAction();

    // The chosen starter look's name.
    QString bowl() const { return bowl_; }
    void pickBowl(const Bowl& bowl);
    void reselectBowl();

    bool atLogin() const { return atLogin_; }
    void setAtLogin(bool on);

    void openMakerPage();

    // The window is closing: the slide show and the timers stop.
    void windowWillClose();

    bool isSlideShowRunning() const { return slideTask_ && slideTask_->isPending(); }
    int slideIndex() const { return slideIndex_; }

    PreviewPanel* previewPanel() const { return preview_; }
    StepCounter* counter() const { return counter_; }
    StepStack* steps() const { return steps_; }
    WelcomeStep* welcomeStep() const { return welcome_; }
    LadleStep* ladleStep() const { return ladle_; }
    BowlStep* bowlStep() const { return bowlStep_; }
    WarmStep* warmStep() const { return warm_; }
    Footer* footer() const { return footer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void cycleBowls();
    void stopSlideShow();
    void nextSlide();
    void applyLaunchAtLogin(bool on);
    void refreshPreview();
    void updateSteam();

    FirstRun& firstRun_;
    Store& store_;
    int step_ = 0;
    QString bowl_;
    bool atLogin_ = false;
    int slideIndex_ = 0;
    DelayedTaskHandle slideTask_;
    DelayedTaskHandle loginWork_;
    bool closing_ = false;
    std::optional<QPoint> dragStart_;
    // Follows the desktop's Reduce Motion setting while the window shows.
    QTimer motionWatch_;

    PreviewPanel* preview_;
    StepCounter* counter_;
    StepStack* steps_;
    WelcomeStep* welcome_;
    LadleStep* ladle_;
    BowlStep* bowlStep_;
    WarmStep* warm_;
    Footer* footer_;
};
