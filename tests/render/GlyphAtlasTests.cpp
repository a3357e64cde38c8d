#include "render/GlyphAtlas.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace {

// The box of every pixel with any ink in cell `index`; empty when none.
QRect inkBox(const QImage& atlas, int index) {
    QRect box;
    for (int y = 0; y < GlyphAtlas::cell; ++y)
        for (int x = 0; x < GlyphAtlas::cell; ++x)
            if (qGray(atlas.pixel(index * GlyphAtlas::cell + x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

// Each glyph's ink sits in the middle of its cell, whatever its shape: a dash
// or a star as much as a full-height letter. Antialiased edges may tip the
// box by a pixel, never more.
TEST(GlyphAtlas, EveryGlyphsInkIsCentredInItsCell) {
    const QImage atlas = GlyphAtlas::build();
    ASSERT_EQ(atlas.size(), QSize(GlyphAtlas::cell * GlyphAtlas::count, GlyphAtlas::cell));
    const QString ramp = GlyphAtlas::ramp();
    EXPECT_TRUE(inkBox(atlas, 0).isEmpty()) << "the space stays empty";
    for (int i = 1; i < GlyphAtlas::count; ++i) {
        const QRect box = inkBox(atlas, i);
        ASSERT_FALSE(box.isEmpty()) << ramp[i].toLatin1();
        // Twice the centre, in whole pixels: cell centre 24 is 48.
        const int twiceX = box.left() + box.right() + 1;
        const int twiceY = box.top() + box.bottom() + 1;
        EXPECT_LE(std::abs(twiceX - GlyphAtlas::cell), 2) << "'" << ramp[i].toLatin1() << "' ink " << box.left()
                                                          << ".." << box.right();
        EXPECT_LE(std::abs(twiceY - GlyphAtlas::cell), 2) << "'" << ramp[i].toLatin1() << "' ink " << box.top()
                                                          << ".." << box.bottom();
        // Nothing is cut off at the cell's edges.
        EXPECT_GT(box.top(), 0) << ramp[i].toLatin1();
        EXPECT_LT(box.bottom(), GlyphAtlas::cell - 1) << ramp[i].toLatin1();
    }
}
