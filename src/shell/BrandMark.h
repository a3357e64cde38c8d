#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

// The brand colours shared by the editor and the first-run window.
namespace Color {
const QColor& brand();     // #BF0811
const QColor& cream();     // #EEEDEA
const QColor& ink();       // #0D0D0D
const QColor& hairline();  // black at 10 %
}  // namespace Color

// The brand mark on a 24 by 24 grid, row 0 at the top: "." empty, "R" brand red
// (or the override ink), "C" cream. Rows 2 to 7 are the steam.
extern const std::array<const char*, 24> markRows;

// The row at which grid row `row` is drawn for a steam phase: steam rows (2 to
// 7) rise one row per step and repeat every 6 steps; other rows stay.
int markDrawnRow(int row, int64_t steam);

// Paints the mark centred in `rect` (painter coordinates, top-left origin) in
// square cells of min(width, height) / 24. With an ink, the "R" cells take it
// and the cream cells stay empty. Anti-aliasing is left to the caller.
void drawMark(QPainter& painter, const QRectF& rect, const std::optional<QColor>& ink, int64_t steam);

// The mark as a view: it paints into its whole size and has no size of its own.
class TobrenvaltMarkView : public QWidget {
    Q_OBJECT
public:
    enum class Ink { brand, cream };

    explicit TobrenvaltMarkView(Ink ink = Ink::brand, int64_t steam = 0, QWidget* parent = nullptr);

    Ink ink() const { return ink_; }
    void setInk(Ink ink);
    int64_t steam() const { return steam_; }
    void setSteam(int64_t steam);

    QSize sizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ink ink_;
    int64_t steam_;
};

// The status item's template image: the red cells of rows 2 to 21 and columns
// 1 to 22 in black on transparent, 1.5 pixels per cell, 33 by 30 pixels at a
// device pixel ratio of 2 (16.5 by 15 logical pixels). The steam stands still.
QImage makeStatusItemImage();

// The same template with whole-pixel cells (`cellPixels` per cell), centred in
// a square of `side` pixels, so it stays crisp at panel sizes.
QImage makeStatusItemImage(int cellPixels, int side);

// The tray icon: the template tinted with `tint`, at 22 and 44 pixels, with
// the template's own margin in its slot.
QIcon makeStatusIcon(const QColor& tint);
