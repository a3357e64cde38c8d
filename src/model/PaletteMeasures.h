#pragma once

#include "model/ColourDifference.h"
#include "model/Palette.h"

#include <vector>

// How far apart the catalogue's rows and their steps are, by CIEDE2000: what
// keeps the rows distinct from one another and every step of a row visible.
namespace PaletteMeasures {

// The row resampled to `stops` evenly spaced colours in CIELAB, first to last.
std::vector<Lab> resampled(const std::vector<Rgb>& colours, int stops = 5);

// Mean CIEDE2000 of two rows, both resampled to five stops, stop against stop.
double rowDifference(const std::vector<Rgb>& first, const std::vector<Rgb>& second);

// The smallest CIEDE2000 between neighbouring colours of a row.
double closestNeighbours(const std::vector<Rgb>& colours);

// The rows whose colours other parts of the program rely on (given, not
// authored); they are held to the measures only against authored rows.
bool isFixedRow(int row);

struct RowPair {
    int first;
    int second;
    double difference;
};
// Every pair of built-in rows except pairs of two fixed rows, closest first.
std::vector<RowPair> closestRowPairs();

struct RowStep {
    int row;
    double difference;
};
// The closest neighbouring colours of every authored row, closest first.
std::vector<RowStep> closestSteps();

}  // namespace PaletteMeasures
