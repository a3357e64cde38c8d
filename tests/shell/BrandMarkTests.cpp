#include "shell/BrandMark.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr int cell = 10;

QImage drawn(int width, int height, const std::optional<QColor>& ink, int64_t steam) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawMark(painter, QRectF(0, 0, width, height), ink, steam);
    return image;
}

QRgb colourAt(const QImage& image, int column, int row, double size = cell, QPointF origin = {}) {
    return image.pixel(int(origin.x() + (column + 0.5) * size), int(origin.y() + (row + 0.5) * size));
}

// The colour a drawn cell should have when it shows grid row `source`.
QRgb expected(int source, int column, bool creamInk) {
    const char kind = markRows[size_t(source)][column];
    if (kind == 'R')
        return (creamInk ? Color::cream() : Color::brand()).rgba();
    if (kind == 'C' && !creamInk)
        return Color::cream().rgba();
    return qRgba(0, 0, 0, 0);
}

TEST(BrandMark, TheGridHasTwentyFourRowsOfTwentyFourCells) {
    for (const char* row : markRows) {
        ASSERT_EQ(std::strlen(row), 24u);
        for (const char* c = row; *c; ++c)
            EXPECT_TRUE(*c == '.' || *c == 'R' || *c == 'C');
    }
}

TEST(BrandMark, TheBrandColoursAreExact) {
    EXPECT_EQ(Color::brand().rgba(), qRgba(0xBF, 0x08, 0x11, 0xFF));
    EXPECT_EQ(Color::cream().rgba(), qRgba(0xEE, 0xED, 0xEA, 0xFF));
    EXPECT_EQ(Color::ink().rgba(), qRgba(0x0D, 0x0D, 0x0D, 0xFF));
    EXPECT_EQ(Color::hairline().rgb() & 0xFFFFFF, 0u);
    EXPECT_NEAR(Color::hairline().alphaF(), 0.1, 0.002);
}

TEST(BrandMark, SteamZeroDrawsTheGridAsWritten) {
    for (bool cream : {false, true}) {
        const QImage image = drawn(24 * cell, 24 * cell, cream ? std::optional(Color::cream()) : std::nullopt, 0);
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 24; ++c)
                ASSERT_EQ(colourAt(image, c, r), expected(r, c, cream)) << "row " << r << " column " << c;
    }
}

TEST(BrandMark, SteamRisesOneRowPerStepAndWraps) {
    // Steam 1: grid row 3 shows on row 2 and grid row 2 on row 7.
    const QImage image = drawn(24 * cell, 24 * cell, std::nullopt, 1);
    for (int c = 0; c < 24; ++c) {
        EXPECT_EQ(colourAt(image, c, 2), expected(3, c, false)) << c;
        EXPECT_EQ(colourAt(image, c, 7), expected(2, c, false)) << c;
        EXPECT_EQ(colourAt(image, c, 9), expected(9, c, false)) << c;  // the bowl stays
    }
    EXPECT_EQ(markDrawnRow(3, 1), 2);
    EXPECT_EQ(markDrawnRow(2, 1), 7);
    EXPECT_EQ(markDrawnRow(12, 5), 12);
}

TEST(BrandMark, SteamRepeatsEverySixStepsForAnyPhase) {
    const QImage zero = drawn(24 * cell, 24 * cell, std::nullopt, 0);
    for (int64_t steam : {int64_t(6), int64_t(12), int64_t(-6)})
        EXPECT_EQ(drawn(24 * cell, 24 * cell, std::nullopt, steam), zero) << steam;

    const int64_t big = int64_t(1) << 62;  // 2^62 is 4 modulo 6
    EXPECT_EQ(drawn(240, 240, std::nullopt, big), drawn(240, 240, std::nullopt, 4));
    EXPECT_EQ(drawn(240, 240, std::nullopt, -big), drawn(240, 240, std::nullopt, 2));
    EXPECT_EQ(drawn(240, 240, std::nullopt, std::numeric_limits<int64_t>::max()),
              drawn(240, 240, std::nullopt, 1));  // 2^63 - 1 is 1 modulo 6
    EXPECT_EQ(drawn(240, 240, std::nullopt, std::numeric_limits<int64_t>::min()),
              drawn(240, 240, std::nullopt, 4));  // -2^63 is 4 modulo 6
    EXPECT_NE(drawn(240, 240, std::nullopt, 1), zero);
}

TEST(BrandMark, AWideRectGetsASquareGridInItsMiddle) {
    // 100 by 40: cells of 40/24, the 40-unit grid from x = 30 to 70.
    const QImage image = drawn(100, 40, Color::brand(), 0);
    int leftmost = 100, rightmost = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (qAlpha(image.pixel(x, y))) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double unit = 40.0 / 24;
    // Column 1 starts at 30 + unit; column 22 ends half a unit further out.
    EXPECT_EQ(leftmost, int(std::floor(30 + unit)));
    EXPECT_EQ(rightmost, int(std::ceil(30 + 23 * unit + 0.5)) - 1);
    // Row 2 is the top of the drawing, row 21 its bottom.
    EXPECT_EQ(top, int(std::floor(2 * unit - 0.5)));
    EXPECT_EQ(bottom, int(std::ceil(22 * unit)) - 1);
    // Every inked cell is there at its centre (empty ones may be overlapped
    // by their neighbours' extra half unit at this small size).
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c)
            if (markRows[size_t(r)][c] == 'R') {
                EXPECT_EQ(colourAt(image, c, r, unit, QPointF(30, 0)), Color::brand().rgba()) << r << "," << c;
            }
}

TEST(BrandMark, NeighbouringCellsLeaveNoSeams) {
    // At a fractional cell size every pixel inside a solid run is filled.
    const double unit = 37.0 / 24;
    const QImage image = drawn(37, 37, std::nullopt, 0);
    const int y = int((13 + 0.5) * unit);  // row 13 is red from column 1 to 22
    for (int x = int(std::ceil(1 * unit)); x < int(22 * unit); ++x)
        EXPECT_EQ(image.pixel(x, y), Color::brand().rgba()) << x;
}

TEST(BrandMark, TheViewPaintsItsInkAndSteam) {
    TobrenvaltMarkView view(TobrenvaltMarkView::Ink::cream, 0);
    EXPECT_FALSE(view.sizeHint().isValid());
    view.resize(24 * cell, 24 * cell);
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image, drawn(24 * cell, 24 * cell, Color::cream(), 0));

    view.setInk(TobrenvaltMarkView::Ink::brand);
    view.setSteam(3);
    image.fill(Qt::transparent);
    view.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image, drawn(24 * cell, 24 * cell, std::nullopt, 3));
}

TEST(StatusImage, IsThirtyThreeByThirtyPixelsAtTwoPerPoint) {
    const QImage image = makeStatusItemImage();
    EXPECT_EQ(image.size(), QSize(33, 30));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    // Cell centres: black where the grid is red, transparent elsewhere, so
    // the cream band shows as gaps.
    for (int r = 2; r <= 21; ++r)
        for (int c = 1; c <= 22; ++c) {
            const QRgb pixel = image.pixel(int((c - 1 + 0.5) * 1.5), int((r - 2 + 0.5) * 1.5));
            if (markRows[size_t(r)][c] == 'R') {
                EXPECT_EQ(pixel, qRgba(0, 0, 0, 255)) << r << "," << c;
            } else {
                EXPECT_EQ(qAlpha(pixel), 0) << r << "," << c;
            }
        }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_TRUE(qAlpha(image.pixel(x, y)) == 0 || qAlpha(image.pixel(x, y)) == 255);
}

// The tray icon keeps the template's own margin in its slot: at 44 pixels it
// is the template's 33 by 30 pixels themselves, centred; at 22 the same,
// scaled, and its ink stays clear of the slot's edges.
TEST(StatusImage, TheTrayIconKeepsTheTemplatesMarginAtBothSizes) {
    const QColor tint(200, 220, 240);
    const QIcon icon = makeStatusIcon(tint);
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(22, 22)));
    EXPECT_TRUE(sizes.contains(QSize(44, 44)));

    const QImage large = icon.pixmap(QSize(44, 44)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage mark = makeStatusItemImage();
    const QPoint origin((44 - mark.width()) / 2, (44 - mark.height()) / 2);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x) {
            const QPoint inMark = QPoint(x, y) - origin;
            const bool red = QRect(QPoint(0, 0), mark.size()).contains(inMark) && qAlpha(mark.pixel(inMark)) == 255;
            ASSERT_EQ(large.pixel(x, y), red ? tint.rgba() : qRgba(0, 0, 0, 0)) << x << "," << y;
        }

    const QImage small = icon.pixmap(QSize(22, 22)).toImage();
    ASSERT_EQ(small.size(), QSize(22, 22));
    QRect ink;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x)
            if (qAlpha(small.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    EXPECT_GE(ink.left(), 2);
    EXPECT_GE(ink.top(), 2);
    EXPECT_LE(ink.right(), 19);
    EXPECT_LE(ink.bottom(), 19);
    EXPECT_GE(ink.width(), 16) << "still the mark's width";
}

}  // namespace
