#pragma once

#include <QWidget>

class FirstRun;
class OnboardingView;

// The first-run window: a normal top-level window of 880 by 560, fixed in
// size, titled "Tobrenvalt", in the light brand colours whatever the
// desktop's theme, with a taskbar entry while it is open. Its close button
// and Ctrl+W close it (the close steps run once); a close because the
// program quits runs nothing. Return presses the primary button. Dragging
// its background moves it. It is deleted once closed, its live preview with
// it.
class OnboardingWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 560;

    explicit OnboardingWindow(FirstRun& firstRun, QWidget* parent = nullptr);
    ~OnboardingWindow() override;

    OnboardingView* view() const { return view_; }
    // Shows it in front of other windows with the keyboard focus.
    void front();
    // Forgets the first run: a later close runs no close steps.
    void detach() { firstRun_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FirstRun* firstRun_;
    OnboardingView* view_;
    bool closed_ = false;
};
