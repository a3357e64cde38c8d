/*
 * Offers each dither as a tile and commits the chosen one to the store. A change of the look
 * reaches refresh() through refreshIfActive(); it requests all sample pictures as one batch, then
 * fills the grid and refreshes the knobs. A tap goes the other way, through selectDither() and
 * commitLook(). sample() decides what a tile shows and variant() what it commits, so the two looks
 * differ on purpose.
 */
#include "editor/tabs/DitherSection.h"

#include "editor/controls/Knob.h"
#include "editor/tabs/TileGrid.h"
#include "model/Store.h"

#include <QVBoxLayout>

namespace {

constexpr int sectionSpacing = 14;
constexpr float samplePixel = 22;

}  // namespace

DitherSection::DitherSection(Store& store, QWidget* parent) : TabSection(store, sectionSpacing, parent) {
    grid_ = new TileGrid(this);
    // The tile's index is taken as the dither's raw value, which holds only while Dithers::all()
    // lists them in raw order from zero. An index with no dither is ignored.
    grid_->setOnTap([this](int index) {
        if (const std::optional<Dither> dither = Dithers::fromRaw(index))
            selectDither(*dither);
    });
    column()->addWidget(grid_);
    knobs_ = addKnobs({{"Pixel", &Look::pixel, 2.0f, 40.0f, 8.0f, 1.0f},
                       {"Levels", &Look::levels, 2.0f, 16.0f, 5.0f, 1.0f}});
    connect(&store, &Store::lookChanged, this, &DitherSection::refreshIfActive);
}

Look DitherSection::sample(const Look& look, Dither dither) {
    Look sample = look;  // palette, custom colours, levels, scale, warp, speed, seed
    sample.pattern = Pattern::image;
    sample.dither = dither;
    // Fixed, like the fields reset below, so moving those sliders or picking another photo leaves
    // the sample look unchanged. Levels and colours still carry over from the working look.
    sample.pixel = samplePixel;
    sample.contrast = 1;
    sample.offset = 0;
    sample.grain = 0;
    sample.vignette = 0;
    sample.invert = false;
    sample.imagePath.reset();
    return sample;
}

Look DitherSection::variant(const Look& look, Dither dither) {
    Look changed = look;
    changed.dither = dither;
    return changed;
}

void DitherSection::refresh() {
    const Look look = store().look();
    const bool held = picturesHeld();
    std::vector<Look> batch;
    for (Dither dither : Dithers::all())
        batch.push_back(sample(look, dither));
    // Requests the pictures before the cells are built. Both loops must derive their looks through
    // sample(), so that pictureFor() is asked for the same looks as were requested.
    fetchPictures(batch);
    std::vector<TileGrid::Cell> cells;
    for (Dither dither : Dithers::all()) {
        TileGrid::Cell cell;
        cell.label = Dithers::name(dither);
        cell.selected = look.dither == dither;
        // While pictures are held, cell.image is left unassigned; labels and selection are still
        // updated.
        if (!held)
            cell.image = pictureFor(sample(look, dither));
        cell.placeholder = QStringLiteral("square");
        cell.id = QStringLiteral("dither-%1").arg(int(dither));
        cells.push_back(std::move(cell));
    }
    grid_->show(cells);
    for (Knob* knob : knobs_)
        knob->refresh();
}

// Builds on the store's current look, not the one last drawn, so other edits made since are kept.
void DitherSection::selectDither(Dither dither) { store().commitLook(variant(store().look(), dither)); }
