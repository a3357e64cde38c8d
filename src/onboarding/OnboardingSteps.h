#pragma once

#include "model/Look.h"
#include "editor/controls/AccessibleControl.h"
#include "onboarding/Clickable.h"
#include "onboarding/Segmented.h"
#include "platform/Scheduler.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class Store;
class Switch;
class TextBlock;
class TobrenvaltMarkView;
struct Bowl;

// The step counter over the steps: "1 / 4" in monospaced digits, read out
// as "Step 1 of 4".
class StepCounter final : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit StepCounter(QWidget* parent = nullptr);
    void setStep(int step);
    QString text() const;
    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int step_ = 0;
};

// A hairline between rows.
class Divider final : public QWidget {
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One starter look in the list of step 2: its colours as a striped swatch,
// its name (semibold when chosen) and a checkmark on the chosen row.
class BowlRow final : public Clickable {
    Q_OBJECT
public:
    static constexpr int rowHeight = 33;

    BowlRow(const Bowl& bowl, std::function<void()> pick, QWidget* parent = nullptr);

    QString bowlId() const { return id_; }
    const std::vector<Rgb>& stripes() const { return stripes_; }
    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);
    void click() override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void addAccessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString id_;
    std::vector<Rgb> stripes_;
    std::function<void()> pick_;
    bool chosen_ = false;
};

// Underlined small text that opens a page.
class LinkButton final : public Clickable {
    Q_OBJECT
public:
    LinkButton(const QString& text, std::function<void()> open, QWidget* parent = nullptr);
    void click() override;
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Link; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::function<void()> open_;
};

// Step 0: the steaming brand mark, the product name and a line about it.
// The steam rises one row every 0.2 s of the wall clock while the step
// shows, and stands at 0 under Reduce Motion.
class WelcomeStep final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeStep(QWidget* parent = nullptr);
    ~WelcomeStep() override;

    TobrenvaltMarkView* mark() const { return mark_; }
    // Starts or stops the steam's timeline.
    void setSteaming(bool steaming);
    bool isSteaming() const { return tick_ != nullptr; }

private:
    void tick();

    TobrenvaltMarkView* mark_;
    DelayedTaskHandle tick_;
};

// Step 1: what the handle is and on which side it sits.
class LadleStep final : public QWidget {
    Q_OBJECT
public:
    LadleStep(Store& store, QWidget* parent = nullptr);
    Segmented<Edge>* edgePicker() const { return edgePicker_; }

private:
    Segmented<Edge>* edgePicker_;
};

// Step 2: the six starter looks and the still or animated choice.
class BowlStep final : public QWidget {
    Q_OBJECT
public:
    BowlStep(Store& store, std::function<void(const Bowl&)> pick, QWidget* parent = nullptr);

    const std::vector<BowlRow*>& rows() const { return rows_; }
    int dividerCount() const { return dividers_; }
    Segmented<bool>* motionPicker() const { return motionPicker_; }
    // Marks the row named `id` as the chosen one.
    void setChosen(const QString& id);

private:
    std::vector<BowlRow*> rows_;
    int dividers_ = 0;
    Segmented<bool>* motionPicker_;
};

// Step 3: launch at login, the automatic new wallpaper and the maker link.
class WarmStep final : public QWidget {
    Q_OBJECT
public:
    WarmStep(Store& store, Binding<bool> atLogin, std::function<void()> openMakerPage, QWidget* parent = nullptr);

    Switch* loginSwitch() const { return loginSwitch_; }
    Segmented<int64_t>* freshPicker() const { return freshPicker_; }
    LinkButton* makerLink() const { return makerLink_; }

private:
    Switch* loginSwitch_;
    Segmented<int64_t>* freshPicker_;
    LinkButton* makerLink_;
};

// The text styles of the steps.
namespace StepText {
// A title in the display face, brand red (40 points, 58 for the name).
TextBlock* title(const QString& text, int size = 40);
// A body paragraph in ink 62 %, wrapped.
TextBlock* body(const QString& text);
}  // namespace StepText
