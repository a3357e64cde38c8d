#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QGridLayout;
class Tile;

// A grid of tiles in the editor's three columns, 6 points apart both ways,
// built once and changed in place: show() gives every cell its label,
// selection, picture and scroll id; tiles are made when the grid first needs
// that many and reused after (extra ones hidden), so hover, a press in
// progress and keyboard focus stay on their tiles whatever the store does.
// A picture is handed to a tile only when it is another picture.
class TileGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowSpacing = 6;

    struct Cell {
        QString label;
        bool selected = false;
        // The thumbnail; a null image shows the placeholder. None keeps the
        // picture the tile has (while a knob drags).
        std::optional<QImage> image;
        QString placeholder;
        QString id;  // the scroll id, as the tile's objectName
    };

    explicit TileGrid(QWidget* parent = nullptr);

    // A click on the tile at `index`.
    void setOnTap(std::function<void(int index)> onTap) { onTap_ = std::move(onTap); }
    // A context-menu request (right click, the menu key) on the tile at
    // `index`, at `global` screen coordinates; without one tiles offer none.
    void setOnContextMenu(std::function<void(int index, QPoint global)> onMenu);

    void show(const std::vector<Cell>& cells);

    int count() const { return shown_; }
    Tile* tile(int index) const;

private:
    Tile* makeTile(int index);

    QGridLayout* layout_;
    std::vector<Tile*> tiles_;
    std::vector<qint64> imageKeys_;  // cacheKey of each tile's picture, 0 for none
    int shown_ = 0;
    std::function<void(int)> onTap_;
    std::function<void(int, QPoint)> onMenu_;
};
