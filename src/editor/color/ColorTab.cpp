#include "editor/color/ColorTab.h"

#include "editor/color/MorePalettes.h"
#include "editor/color/PaletteEditorBox.h"
#include "editor/color/SwatchGrid.h"
#include "editor/color/ToneColumn.h"
#include "editor/controls/PaletteSwatch.h"
#include "model/Palette.h"
#include "model/Store.h"

#include <QVBoxLayout>

ColorTab::ColorTab(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), actions_(store), builtins_(actions_) {
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(spacing);
    grid_ = new SwatchGrid(actions_, builtins_, this);
    more_ = new MorePalettes(builtins_, this);
    tone_ = new ToneColumn(store_, this);
    // Each part is exactly as high as its content: a taller section (a
    // short tab in a tall scroll area) leaves the room below them.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QWidget* part : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(more_), static_cast<QWidget*>(tone_)}) {
        part->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        stack_->addWidget(part);
    }

    connect(&store_, &Store::lookChanged, this, &ColorTab::lookChanged);
    connect(&store_, &Store::customPalettesChanged, grid_, &SwatchGrid::syncPalettes);
    connect(&store_, &Store::draftStopsChanged, this, &ColorTab::draftChanged);
    draftChanged();
}

void ColorTab::paintEvent(QPaintEvent* event) {
    // Laid out by now: the swatches' sizes are final.
    if (!warmer_.isStarted()) {
        std::vector<QWidget*> swatches;
        for (int row = 0; row < Palette::builtInCount; ++row)
            swatches.push_back(builtins_.swatch(row));
        warmer_.start(std::move(swatches));
    }
    QWidget::paintEvent(event);
}

void ColorTab::lookChanged() {
    const Look& look = store_.look();
    builtins_.select(look);
    grid_->syncSelection(look);
    tone_->refresh();
}

void ColorTab::draftChanged() {
    if (!store_.draftStops()) {
        if (box_)
            box_->hide();
        return;
    }
    if (!box_) {
        // Made at the first edit: most openings never need it.
        box_ = new PaletteEditorBox(actions_, this);
        box_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        stack_->insertWidget(1, box_);
    }
    box_->sync();
    box_->show();
}
