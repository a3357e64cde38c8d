/*
 * Converts rows of colours to Lab and measures them with CIEDE2000, either one row against another
 * or neighbours within a row. Two rows are first brought to the same number of stops, so colours
 * at the same relative position meet. Two listings run these measures over the built-in catalogue
 * and put the smallest difference first. Rows are known by their catalogue index, so reordering
 * the catalogue changes which ones count as fixed.
 */
#include "model/PaletteMeasures.h"

#include <algorithm>

namespace PaletteMeasures {

std::vector<Lab> resampled(const std::vector<Rgb>& colours, int stops) {
    std::vector<Lab> lab;
    for (Rgb colour : colours) lab.push_back(labFromRgb(colour));
    // With fewer than two colours there is nothing to blend, and a single stop would divide by
    // zero below, so the converted colours return at their own count.
    if (lab.size() < 2 || stops < 2) return lab;
    std::vector<Lab> out;
    const int last = static_cast<int>(lab.size()) - 1;
    for (int k = 0; k < stops; ++k) {
        const double position = static_cast<double>(k) / (stops - 1) * last;
        // The cap keeps i + 1 inside the row. Three colours at five stops: k = 1 gives position
        // 0.5, midway between colours 0 and 1; k = 4 gives position 2, so i = 1 and f = 1, exactly
        // the last colour.
        const int i = std::min(static_cast<int>(position), last - 1);
        const double f = position - i;
        const Lab& a = lab[static_cast<size_t>(i)];
        const Lab& b = lab[static_cast<size_t>(i + 1)];
        out.push_back({a.L + (b.L - a.L) * f, a.a + (b.a - a.a) * f, a.b + (b.b - a.b) * f});
    }
    return out;
}

double rowDifference(const std::vector<Rgb>& first, const std::vector<Rgb>& second) {
    const std::vector<Lab> a = resampled(first);
    const std::vector<Lab> b = resampled(second);
    double sum = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) sum += ciede2000(a[k], b[k]);
    return sum / static_cast<double>(std::min(a.size(), b.size()));
}

double closestNeighbours(const std::vector<Rgb>& colours) {
    // Remains the result for a row of fewer than two colours, which places it behind measured rows
    // in closestSteps.
    double closest = 1e9;
    for (size_t i = 1; i < colours.size(); ++i)
        closest = std::min(closest, ciede2000(labFromRgb(colours[i - 1]), labFromRgb(colours[i])));
    return closest;
}

bool isFixedRow(int row) {
    static constexpr int fixed[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 40, 51, 59, 61, 112, 139, 142, 161, 173, 214};
    return std::find(std::begin(fixed), std::end(fixed), row) != std::end(fixed);
}

std::vector<RowPair> closestRowPairs() {
    const std::vector<Palette>& rows = Palette::builtIn();
    const int count = static_cast<int>(rows.size());
    std::vector<RowPair> pairs;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (!isFixedRow(i) || !isFixedRow(j))
                pairs.push_back({i, j, rowDifference(rows[static_cast<size_t>(i)].hex, rows[static_cast<size_t>(j)].hex)});
    std::sort(pairs.begin(), pairs.end(), [](const RowPair& a, const RowPair& b) { return a.difference < b.difference; });
    return pairs;
}

std::vector<RowStep> closestSteps() {
    const std::vector<Palette>& rows = Palette::builtIn();
    std::vector<RowStep> steps;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (!isFixedRow(i)) steps.push_back({i, closestNeighbours(rows[static_cast<size_t>(i)].hex)});
    std::sort(steps.begin(), steps.end(), [](const RowStep& a, const RowStep& b) { return a.difference < b.difference; });
    return steps;
}

}  // namespace PaletteMeasures
