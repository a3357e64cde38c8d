#pragma once

#include "onboarding/Clickable.h"
#include "ui/AnimatedValue.h"
#include "ui/Binding.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class SegmentedControl;

// One segment of a segmented picker: a plain button labelled by its symbol
// and title, semibold and in full ink while selected.
class SegmentButton final : public Clickable {
    Q_OBJECT
public:
    SegmentButton(SegmentedControl& control, int index);

    int index() const { return index_; }
    bool isSelected() const;
    // The label's natural width (symbol, title and padding).
    qreal naturalWidth() const;
    // Chooses this segment's option.
    void click() override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void addAccessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SegmentedControl& control_;
    int index_;
};

// A segmented picker over option indices: a light track with one segment
// per option and a white pill behind the selected one that slides (a spring
// of 0.3 s, damping 0.85) when the selection changes. Segments share the
// width equally, or take their natural width when compact. No pill is drawn
// while no option matches the selection. Segmented<T> puts values on it.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString title;
        QString symbol;  // empty: text only
    };

    static constexpr qreal trackPadding = 3;
    static constexpr qreal trackRadius = 8;
    static constexpr qreal pillRadius = 6;

    // `selectedIndex` reads the current selection (-1 for none); `choose`
    // writes the option at an index.
    SegmentedControl(std::vector<Option> options, bool compact, std::function<int()> selectedIndex,
                     std::function<void(int)> choose, QWidget* parent = nullptr);

    const std::vector<Option>& options() const { return options_; }
    bool isCompact() const { return compact_; }
    int selectedIndex() const { return selected_; }
    SegmentButton* segment(int index) const { return segments_.at(size_t(index)); }
    qreal segmentHeight() const { return compact_ ? 28 : 34; }
    qreal horizontalPadding() const { return compact_ ? 10 : 14; }

    // Reads the selection again (after the bound value changed elsewhere);
    // the pill slides when `animated`.
    void refresh(bool animated = true);
    // A click on the segment at `index`: writes its value, animated.
    void choose(int index);

    // The pill as drawn right now; empty while no option is selected.
    QRectF pillRect() const;
    // Where segment `index` lies in the control.
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutSegments();
    void movePill(bool animated);

    std::vector<Option> options_;
    bool compact_;
    std::function<int()> readSelection_;
    std::function<void(int)> write_;
    std::vector<SegmentButton*> segments_;
    int selected_ = -1;
    AnimatedValue pillX_{0};
    AnimatedValue pillWidth_{0};
};

// A segmented picker over values of T (compared with ==), bound to one value.
template <class T>
class Segmented final : public SegmentedControl {
public:
    struct Choice {
        QString title;
        T value;
    };

    Segmented(std::vector<Choice> choices, Binding<T> selection, std::vector<QString> symbols = {},
              bool compact = false, QWidget* parent = nullptr)
        : SegmentedControl(optionsOf(choices, symbols), compact, indexReader(choices, selection),
                           writer(choices, selection), parent) {}

private:
    static std::vector<Option> optionsOf(const std::vector<Choice>& choices, const std::vector<QString>& symbols) {
        std::vector<Option> options;
        for (size_t i = 0; i < choices.size(); ++i)
            options.push_back({choices[i].title, i < symbols.size() ? symbols[i] : QString()});
        return options;
    }
    static std::function<int()> indexReader(const std::vector<Choice>& choices, const Binding<T>& selection) {
        return [choices, selection] {
            const T value = selection.get();
            for (size_t i = 0; i < choices.size(); ++i) {
                if (choices[i].value == value)
                    return int(i);
            }
            return -1;
        };
    }
    static std::function<void(int)> writer(const std::vector<Choice>& choices, const Binding<T>& selection) {
        return [choices, selection](int index) { selection.set(choices.at(size_t(index)).value); };
    }
};
