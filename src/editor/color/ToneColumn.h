#pragma once

#include <QWidget>

class Knob;
class Store;
class ToggleRow;

// The Color tab's tone controls, 6 points apart: the knobs Shift, Contrast,
// Grain and Vignette and the Invert switch, each bound to one field of the
// working look (written without an undo step).
class ToneColumn final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 6;

    explicit ToneColumn(Store& store, QWidget* parent = nullptr);

    // Shows the working look's values.
    void refresh();

    Knob* knob(int index) const { return knobs_[index]; }
    ToggleRow* invertRow() const { return invert_; }

private:
    Knob* knobs_[4];
    ToggleRow* invert_;
};
