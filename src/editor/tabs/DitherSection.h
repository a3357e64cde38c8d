#pragma once

#include "editor/tabs/TabSection.h"

#include <vector>

class Knob;
class TileGrid;

// The Dither tab: the ten dither tiles in raw order (Benday alone in the
// last row) and the knobs Pixel and Levels. Every tile shows the same
// subject (the image pattern without a photo, at pixel size 22) in the
// working look's colours and levels, differing only in its dither; a tap
// commits the working look with that dither and nothing else changed.
class DitherSection final : public TabSection {
    Q_OBJECT
public:
    explicit DitherSection(Store& store, QWidget* parent = nullptr);

    TileGrid* grid() const { return grid_; }
    const std::vector<Knob*>& knobs() const { return knobs_; }

    // The look a dither tile's picture shows, and the look it commits.
    static Look sample(const Look& look, Dither dither);
    static Look variant(const Look& look, Dither dither);

    void selectDither(Dither dither);

protected:
    void refresh() override;

private:
    TileGrid* grid_;
    std::vector<Knob*> knobs_;
};
