#pragma once

#include "editor/controls/Press.h"
#include "ui/AnimatedValue.h"

#include <QWidget>

// A footer button: shrinks while pressed and fades as a whole when it comes
// and goes.
class FooterButton final : public Press {
    Q_OBJECT
public:
    enum class Kind { back, primary };

    explicit FooterButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QString title() const { return title_; }
    void setTitle(const QString& title);
    void setFade(qreal fade);
    // Runs the button's action as a click would.
    void click() { activate(); }

protected:
    void paintContent(QPainter& painter, const QRectF& rect) override;
    // Return belongs to the window (it always presses the primary button);
    // Space presses the focused button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind kind_;
    QString title_;
    qreal fade_ = 1;
};

// The footer of the step column: Back from step 1 on (84 wide) and the
// primary button in the rest of the width, 10 points apart, 44 high. Back
// fades and the primary button widens or narrows with the step.
class Footer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int footerHeight = 44;
    static constexpr int backWidth = 84;
    static constexpr int gap = 10;

    explicit Footer(QWidget* parent = nullptr);

    FooterButton* back() const { return back_; }
    FooterButton* primary() const { return primary_; }
    // The step's title and whether Back shows.
    void setStep(int step, bool animated);
    // The primary button's title for a step.
    static QString primaryTitle(int step);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    FooterButton* back_;
    FooterButton* primary_;
    AnimatedValue backShown_{0};
};
