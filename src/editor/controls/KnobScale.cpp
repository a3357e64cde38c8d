/*
 * Converts between a value and its track position, and builds drags and single steps on that pair.
 * Drags, and adjustments without a step, shift the position, so on a logarithmic scale equal
 * distances give equal ratios. Results are clamped last because snapping and stepping can leave
 * the range.
 */
#include "editor/controls/KnobScale.h"

#include <cmath>
#include <cstdint>

float KnobScale::fraction(float value) const {
    if (logarithmic)
        return std::log(value / lower) / std::log(upper / lower);
    return (value - lower) / (upper - lower);
}

float KnobScale::valueAt(float f) const {
    if (logarithmic)
        return lower * std::pow(upper / lower, f);
    return lower + f * (upper - lower);
}

float KnobScale::clamped(float value) const {
    if (value <= lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}

namespace {
float clampedFraction(float f) {
    if (f <= 0)
        return 0;
    return f > 1 ? 1 : f;
}
}  // namespace

float KnobScale::dragged(float start, double translation, double width) const {
    const float moved = width > 0 ? float(translation / width) : 0.0f;
    // On a logarithmic range of 20 to 20000, a start at 200 is position 1/3; moving a third of the
    // width gives 2/3, about 2000.
    float value = valueAt(clampedFraction(fraction(start) + moved));
    if (step)
        value = *step * std::round(value / *step);
    return clamped(value);
}

float KnobScale::adjusted(float value, bool increment) const {
    float result;
    if (step)
        result = increment ? value + *step : value - *step;
    else
        result = valueAt(clampedFraction(fraction(value) + (increment ? adjustFraction : -adjustFraction)));
    return clamped(result);
}

QString KnobScale::text(float value) const {
    if (!step)
        return QString::asprintf("%.2f", double(value));
    // Values without a whole-number form only come from a look edited by
    // hand; they are shown as they are, without decimals.
    constexpr double limit = 9.2e18;
    // Casting such values to int64_t would be undefined.
    if (!std::isfinite(value) || std::fabs(double(value)) >= limit)
        return QString::asprintf("%.0f", double(value));
    return QString::number(int64_t(value));
}
