#pragma once

#include "editor/tabs/TabSection.h"

#include <vector>

class Knob;
class Press;
class TileGrid;

// The Shape tab: the 36 pattern tiles in picker order (Image last), the
// photo row while the look draws its photo, and the knobs Scale, Warp,
// Speed and Seed. A tile commits the working look with its pattern (undo,
// blend); the Image tile opens the photo panel instead when there is no
// photo yet or it is already selected. A knob writes its field directly.
class ShapeSection final : public TabSection {
    Q_OBJECT
public:
    explicit ShapeSection(Store& store, QWidget* parent = nullptr);

    TileGrid* grid() const { return grid_; }
    Press* photoRow() const { return photoRow_; }
    const std::vector<Knob*>& knobs() const { return knobs_; }
    // The photo's file name as the row shows it (before shortening).
    QString photoName() const { return photoName_; }

    // The working look with only its pattern replaced.
    static Look variant(const Look& look, Pattern pattern);
    // The looks whose pictures the tiles show, in picker order, without the
    // Image tile while the look has no photo.
    static std::vector<Look> thumbnailBatch(const Look& look);

    // A tap on the pattern's tile; the photo row's button.
    void selectPattern(Pattern pattern);
    void changePhoto();

protected:
    void refresh() override;

private:
    void paintPhotoRow(QPainter& painter, const QRectF& rect) const;

    TileGrid* grid_;
    Press* photoRow_;
    std::vector<Knob*> knobs_;
    QString photoName_;
};
