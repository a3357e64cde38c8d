/*
 * Shows a list of cells on a pool of tiles that grows but never shrinks. show() makes the tiles it
 * lacks through makeTile(), updates the first n in place and hides the rest. tiles_ and imageKeys_
 * run in parallel, one key per tile, and shown_ marks how many tiles are in use.
 */
#include "editor/tabs/TileGrid.h"

#include "editor/EditorGrid.h"
#include "editor/controls/Tile.h"

#include <QGridLayout>

TileGrid::TileGrid(QWidget* parent) : QWidget(parent) {
    layout_ = EditorGrid::make(rowSpacing, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TileGrid::setOnContextMenu(std::function<void(int, QPoint)> onMenu) {
    onMenu_ = std::move(onMenu);
    for (Tile* tile : tiles_)
        tile->setContextMenuPolicy(onMenu_ ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

Tile* TileGrid::tile(int index) const {
    return index >= 0 && index < shown_ ? tiles_[size_t(index)] : nullptr;
}

Tile* TileGrid::makeTile(int index) {
    // The index is fixed for the tile's life, while onTap_ is looked up at each tap, so a handler
    // set later reaches existing tiles too.
    auto* tile = new Tile(QString(), false, QImage(), QString(), [this, index] {
        if (onTap_)
            onTap_(index);
    }, this);
    if (onMenu_)
        tile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tile, &QWidget::customContextMenuRequested, this, [this, index, tile](const QPoint& at) {
        if (onMenu_)
            onMenu_(index, tile->mapToGlobal(at));
    });
    EditorGrid::add(layout_, tile, index);
    return tile;
}

void TileGrid::show(const std::vector<Cell>& cells) {
    const int n = int(cells.size());
    while (int(tiles_.size()) < n) {
        tiles_.push_back(makeTile(int(tiles_.size())));
        // Key 0 matches the null image the tile was made with.
        imageKeys_.push_back(0);
    }
    for (int i = 0; i < n; ++i) {
        const Cell& cell = cells[size_t(i)];
        Tile* tile = tiles_[size_t(i)];
        tile->setLabel(cell.label);
        tile->setSelected(cell.selected);
        tile->setPlaceholder(cell.placeholder);
        if (tile->objectName() != cell.id)
            tile->setObjectName(cell.id);
        if (cell.image) {
            // Copies of a QImage that share their data share a cacheKey, so an unchanged picture
            // is recognised without comparing pixels.
            const qint64 key = cell.image->isNull() ? 0 : cell.image->cacheKey();
            if (key != imageKeys_[size_t(i)]) {
                imageKeys_[size_t(i)] = key;
                tile->setImage(*cell.image);
            }
        }
        // Asks relative to the grid: isVisible() would be false for every tile while the grid's
        // own tab is hidden.
        if (!tile->isVisibleTo(this))
            tile->setVisible(true);
    }
    for (size_t i = size_t(n); i < tiles_.size(); ++i)
        tiles_[i]->setVisible(false);
    shown_ = n;
}
