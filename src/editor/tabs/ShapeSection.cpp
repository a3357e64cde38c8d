/*
 * Offers the patterns as tiles, with a row for changing the photo and knobs for the shape's
 * sliders. refresh() turns the store's look into cells, the photo row's name and visibility, and
 * knob positions; it runs through refreshIfActive() when the look changes. Taps commit a variant
 * of the look or open the photo chooser. Both the tiles and the tap handler follow
 * Patterns::pickerOrder(), which links an index to its pattern.
 */
#include "editor/tabs/ShapeSection.h"

#include "editor/controls/ControlStyle.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Press.h"
#include "editor/tabs/TileGrid.h"
#include "model/Store.h"
#include "platform/Symbol.h"
#include "render/Wallpaper.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int sectionSpacing = 14;
constexpr qreal rowPadding = 10;
constexpr qreal rowGap = 8;
const QString addPhotoSymbol = QStringLiteral("photo.badge.plus");

// True just for the image pattern without a photo; that tile shows its placeholder symbol, and no
// picture is requested for it.
bool drawsNoPicture(Pattern pattern, const Look& look) { return pattern == Pattern::image && !look.imagePath; }

}  // namespace

ShapeSection::ShapeSection(Store& store, QWidget* parent) : TabSection(store, sectionSpacing, parent) {
    grid_ = new TileGrid(this);
    const std::vector<Pattern>& order = Patterns::pickerOrder();
    // The capture copies the list, although order is a reference here, so the handler does not
    // depend on the constructor's local name.
    grid_->setOnTap([this, order](int index) {
        if (index >= 0 && index < int(order.size()))
            selectPattern(order[size_t(index)]);
    });
    column()->addWidget(grid_);

    photoRow_ = makeRowButton([this](QPainter& painter, const QRectF& rect) { paintPhotoRow(painter, rect); },
                              [this] { changePhoto(); }, this);
    photoRow_->setAccessibleName(QStringLiteral("Change photo"));
    // Hidden until refresh() finds a look that shows a photo.
    photoRow_->hide();
    column()->addWidget(photoRow_);

    knobs_ = addKnobs({{"Scale", &Look::scale, 0.3f, 3.0f, 1.0f, std::nullopt},
                       {"Warp", &Look::warp, 0.0f, 3.0f, 1.0f, std::nullopt},
                       {"Speed", &Look::speed, 0.01f, 2.0f, 0.35f, std::nullopt, true},
                       {"Seed", &Look::seed, 0.0f, 99.0f, 12.0f, 1.0f}});
    connect(&store, &Store::lookChanged, this, &ShapeSection::refreshIfActive);
}

// Changes the pattern and nothing else. The photo's path survives a switch to another pattern, so
// the Image tile can bring the same photo back.
Look ShapeSection::variant(const Look& look, Pattern pattern) {
    Look changed = look;
    changed.pattern = pattern;
    return changed;
}

// Leaves out the image pattern while there is no photo, so the batch may be one shorter than the
// grid and its positions must not be used as tile indexes.
std::vector<Look> ShapeSection::thumbnailBatch(const Look& look) {
    std::vector<Look> batch;
    for (Pattern pattern : Patterns::pickerOrder())
        if (!drawsNoPicture(pattern, look))
            batch.push_back(variant(look, pattern));
    return batch;
}

void ShapeSection::refresh() {
    const Look look = store().look();
    const bool held = picturesHeld();
    fetchPictures(thumbnailBatch(look));
    std::vector<TileGrid::Cell> cells;
    for (Pattern pattern : Patterns::pickerOrder()) {
        TileGrid::Cell cell;
        cell.label = Patterns::name(pattern);
        cell.selected = look.pattern == pattern;
        // Assigned even while pictures are held, so a tile whose photo is gone gets an explicit
        // null image. Other tiles are left unassigned during a hold.
        if (drawsNoPicture(pattern, look))
            cell.image = QImage();
        else if (!held)
            cell.image = pictureFor(variant(look, pattern));
        cell.placeholder = addPhotoSymbol;
        // Uses the pattern's own number, not its place in the grid, so the id does not depend on
        // the picker order.
        cell.id = QStringLiteral("shape-%1").arg(int(pattern));
        cells.push_back(std::move(cell));
    }
    grid_->show(cells);

    // Having a path is not enough: a look keeps it under other patterns, and the row is hidden
    // then.
    const bool showsPhoto = look.pattern == Pattern::image && look.imagePath;
    const QString name = showsPhoto ? QFileInfo(*look.imagePath).fileName() : QString();
    // The row paints photoName_, so a new name needs a repaint even if the row is already visible.
    // The same file name in another folder looks identical and needs none.
    if (name != photoName_) {
        photoName_ = name;
        photoRow_->update();
    }
    photoRow_->setVisible(showsPhoto);
    for (Knob* knob : knobs_)
        knob->refresh();
}

void ShapeSection::selectPattern(Pattern pattern) {
    const Look look = store().look();
    // The Image tile without a photo, or when it already shows the photo,
    // asks for one; the look changes only if one is picked.
    if (pattern == Pattern::image && (!look.imagePath || look.pattern == Pattern::image)) {
        Wallpaper::choosePhoto();
        return;
    }
    // Reached by the Image tile too, when a photo is set but another pattern is showing: it
    // returns to that photo without asking.
    store().commitLook(variant(look, pattern));
}

void ShapeSection::changePhoto() { Wallpaper::choosePhoto(); }

// Lays the row out from both ends: the symbol at the left, "Change photo" at the right, and the
// name in what remains.
void ShapeSection::paintPhotoRow(QPainter& painter, const QRectF& rect) const {
    const QFont medium = ControlStyle::font(11, QFont::Medium);
    const QFont semibold = ControlStyle::font(11, QFont::DemiBold);
    const QString change = QStringLiteral("Change photo");
    const qreal changeWidth = QFontMetricsF(semibold).horizontalAdvance(change);
    const qreal box = Symbol::boxSide(11);
    qreal x = rect.left() + rowPadding;
    Symbol::paint(painter, QStringLiteral("photo"), QPointF(x + box / 2, rect.center().y()), 11, SymbolWeight::medium,
                  ControlStyle::white(0.6));
    x += box + rowGap;
    // Fixes the right-hand text first. In a row from 0 to 200 with a text 70 wide it starts at
    // 120, and the name must end by 112. In a very narrow row the name's width stops at 0 instead
    // of turning negative.
    const qreal changeLeft = rect.right() - rowPadding - changeWidth;
    painter.setPen(Qt::white);
    painter.setFont(medium);
    // A long name is shortened in the middle, keeping its start and its
    // extension; "Change photo" always shows in full.
    const QRectF nameRect(x, rect.top(), std::max<qreal>(changeLeft - rowGap - x, 0), rect.height());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(medium).elidedText(photoName_, Qt::ElideMiddle, nameRect.width()));
    painter.setFont(semibold);
    // One point wider than measured, which leaves room for rounding at the last letter.
    painter.drawText(QRectF(changeLeft, rect.top(), changeWidth + 1, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, change);
}
