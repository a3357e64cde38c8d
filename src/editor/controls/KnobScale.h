#pragma once

#include <QString>

#include <optional>

// How a knob maps its track to its value, all in 32-bit floats: the track
// position (fraction 0 ... 1) of a value is linear in the range or, when
// logarithmic, linear in the value's logarithm (then lower > 0). A stepped
// knob snaps dragged values to multiples of its step and shows whole numbers.
struct KnobScale {
    float lower = 0;
    float upper = 1;
    std::optional<float> step;
    bool logarithmic = false;

    // The track position of `value` (not clamped).
    float fraction(float value) const;
    // The value at track position `fraction` (not clamped).
    float valueAt(float fraction) const;
    // At most upper, at least lower (a value at or below lower gives lower).
    float clamped(float value) const;

    // The value of a drag that started at `start` and has moved `translation`
    // points across a knob `width` points wide: relative, the whole width
    // spans the whole range; snapped to the step; clamped to the range.
    float dragged(float start, double translation, double width) const;
    // One accessibility or keyboard step up or down: the step when there is
    // one (not snapped), else 5 % of the track; clamped to the range.
    float adjusted(float value, bool increment) const;

    // "%.2f" without a step; with one, the whole number toward zero.
    QString text(float value) const;

    static constexpr float adjustFraction = 0.05f;
};
