#pragma once

#include "model/Look.h"

#include <QString>

#include <vector>

// One built-in palette: two to five colours, darkest first (six rows run light
// to dark), and its picker section (empty for the twelve core rows).
struct Palette {
    QString name;
    std::vector<Rgb> hex;
    QString group;

    // The 222 built-in palettes. Looks keep a row index, so the order is stored
    // data: rows are never reordered, inserted or removed.
    static const std::vector<Palette>& builtIn();
    static constexpr int builtInCount = 222;
    // The row a look's palette index names (Euclidean modulo the catalogue size).
    static const Palette& row(int64_t index);

    struct Group {
        QString name;
        std::vector<int> rows;
    };
    // The picker sections of the grouped rows, in catalogue order.
    static const std::vector<Group>& groups();
};
