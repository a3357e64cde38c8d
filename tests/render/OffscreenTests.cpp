// Offscreen images through the program's own shaders.
#include "RenderTestSupport.h"

#include "platform/Screens.h"
#include "render/Wallpaper.h"

namespace {
// Compares alpha too, so `expected` needs its opaque byte. An image without pixels passes, which
// is why the first test below asserts that its images are not null beforehand.
bool everyPixelIs(const QImage& image, QRgb expected) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != expected) return false;
    }
    return true;
}
}  // namespace

using OffscreenTest = RenderTest;

TEST_F(OffscreenTest, FlatLooksGiveExactBytesInOrder) {
    // Three different colours, so a picture in the wrong place is noticed, and different dithers,
    // since none of them may alter a flat colour.
    const std::vector<Look> looks{flatLook(0x336699), flatLook(0xff0000, Dither::smooth), flatLook(0x00ff80, Dither::ascii)};
    const std::vector<QImage> images = Renderer::renderImages(looks, 96, 54, 4, false, std::nullopt, 520, 1);
    ASSERT_EQ(images.size(), 3u);
    const QRgb expected[] = {0xff336699, 0xffff0000, 0xff00ff80};
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(images[i].isNull());
        EXPECT_EQ(images[i].format(), QImage::Format_RGB32);
        EXPECT_EQ(images[i].size(), QSize(96, 54));
        EXPECT_TRUE(everyPixelIs(images[i], expected[i]));
        // The bytes in memory are blue, green, red, then the opaque byte.
        const uchar* bytes = images[i].constBits();
        // For 0xff336699 the first byte is 0x99 and the third 0x33. Code that reads the raw memory
        // depends on this order, which the QRgb comparison above cannot show.
        EXPECT_EQ(bytes[0], qBlue(expected[i]));
        EXPECT_EQ(bytes[2], qRed(expected[i]));
        EXPECT_EQ(bytes[3], 0xff);
    }
}

TEST_F(OffscreenTest, EmptyAndOversizedTargetsGiveEmptyEntries) {
    // One more than the largest side allowed, so the refusal is tested right at the limit whatever
    // the GPU's maximum is.
    const int tooLarge = Renderer::maxTargetSide() + 1;
    const QSize sizes[] = {{0, 0}, {0, 50}, {50, 0}, {-4, 20}, {tooLarge, 8}, {8, tooLarge}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const auto images = Renderer::renderImages({Look{}, Look{}}, size.width(), size.height(), 0, false, std::nullopt, 1512, 1);
        // Two looks give two entries even though nothing can be drawn, so callers may go on
        // matching images to looks by index. Only an empty list of looks gives an empty result.
        ASSERT_EQ(images.size(), 2u);
        EXPECT_TRUE(images[0].isNull());
        EXPECT_TRUE(images[1].isNull());
    }
    EXPECT_TRUE(Renderer::renderImages({}, 32, 32, 0, false, std::nullopt, 1512, 1).empty());
}

TEST_F(OffscreenTest, AZeroSizedFrameWithCoarseCellsIsAbandonedBeforeAnyPass) {
    // encode() is called directly here rather than through renderImages, so the test makes the
    // context current itself.
    Renderer::makeCurrent();
    Look look;
    look.pattern = Pattern::neuro;
    look.dither = Dither::smooth;  // cell size 2 at any size
    EXPECT_FALSE(Renderer::encode(0, look, look, 0, 0, 1, 0, 1512));
    // No field target may have been created before the size was refused. This relies on the test
    // starting without any.
    EXPECT_TRUE(Renderer::fieldTargetKeys().empty());
}

TEST_F(OffscreenTest, SameTimeSamePictureAndTheEditorPhaseIsRead) {
    Look look;
    look.pattern = Pattern::plasma;
    const QImage first = render(look, 160, 100, 520, 1, std::nullopt, 10.0);
    EXPECT_EQ(render(look, 160, 100, 520, 1, std::nullopt, 10.0), first);
    // Shows that the time matters at all; without it, the equality above would also hold for a
    // renderer that ignored the time.
    EXPECT_NE(render(look, 160, 100, 520, 1, std::nullopt, 13.0), first);

    Renderer::phases()[int(Renderer::Source::editor)] = 10.0;
    // With `true` the time passed in is ignored: 99 is far from 10, yet the picture has to equal
    // the one drawn at 10.
    const auto byEditorPhase = Renderer::renderImages({look}, 160, 100, 99.0, true, std::nullopt, 520, 1);
    EXPECT_EQ(byEditorPhase.front(), first);
}

TEST_F(OffscreenTest, BlendRunsFromLookAToLookB) {
    const Look a = flatLook(0x000000);
    const Look b = flatLook(0xc8c8c8);
    EXPECT_TRUE(everyPixelIs(render(b, 40, 30, 1512, 0, a), 0xff000000));
    EXPECT_TRUE(everyPixelIs(render(b, 40, 30, 1512, 1, a), 0xffc8c8c8));
    // 0xc8 is 200, so half way from black is 100. The tolerance of 1 leaves room for rounding to
    // whole bytes.
    const QRgb half = render(b, 40, 30, 1512, 0.5f, a).pixel(10, 10);
    EXPECT_NEAR(qRed(half), 100, 1);
}

// Look A's field pass draws the same look as look B's: a look shown alone as
// look B equals it shown as look A at blend 0, whatever its field holds (the
// pattern's value, or each cell's level) and with or without a photo.
TEST_F(OffscreenTest, ALookDrawsAlikeAsLookAAndAsLookB) {
    // The directory deletes its files when it goes out of scope, so it has to live until the last
    // case has been drawn.
    QTemporaryDir photos;
    const QString photo = writeImageFile(photos, QStringLiteral("p.png"), 64, 40, qRgb(40, 160, 220));
    // Differs from the cases in pattern, dither and cell size, so a setting taken from the wrong
    // look would change the picture.
    Look other;
    other.pattern = Pattern::ripple;
    other.dither = Dither::diamond;
    other.pixel = 5;
    struct Case {
        const char* name;
        Pattern pattern;
        Dither dither;
        float pixel;
        std::optional<QString> photo;
    };
    const Case cases[] = {
        {"bayer 8 cells", Pattern::plasma, Dither::bayer8, 6, std::nullopt},
        {"noise cells", Pattern::cells, Dither::noise, 4, std::nullopt},
        {"halftone cells", Pattern::mesh, Dither::halftone, 7, std::nullopt},
        {"smooth neuro, cells of 2", Pattern::neuro, Dither::smooth, 8, std::nullopt},
        {"posterized photo", Pattern::image, Dither::posterize, 3, photo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look;
        look.pattern = c.pattern;
        look.dither = c.dither;
        look.pixel = c.pixel;
        look.imagePath = c.photo;
        // Grain, vignette, seed, scale and warp are all set by hand, so a field pass that left one
        // of them out for look A would show up as a difference.
        look.grain = 0.2f;
        look.vignette = 0.7f;
        look.seed = 31;
        look.scale = 1.4f;
        look.warp = 2;
        // The look is B at blend 1 here and A at blend 0 in the next line; each time `other` is
        // the side that must not show.
        const QImage asB = render(look, 200, 120, 1512, 1, other);
        const QImage asA = render(other, 200, 120, 1512, 0, look);
        ASSERT_FALSE(asB.isNull());
        EXPECT_EQ(asA, asB);
        // Guards the equality above, which would also hold if both pictures showed `other`.
        EXPECT_NE(asB, render(other, 200, 120, 1512, 1, look)) << "look B is shown";
    }
}

TEST_F(OffscreenTest, ReferenceWidthOfZeroOrLessMeansTheStandardOne) {
    Look look;
    look.pixel = 8;
    // At a width of 1512 the standard reference leaves the look's cell size of 8 as it is, so
    // another fallback would give another number.
    EXPECT_EQ(Renderer::cellSize(look, 1512, 982, 0), 8.0f);
    EXPECT_EQ(Renderer::cellSize(look, 1512, 982, -5), 8.0f);
    EXPECT_EQ(render(look, 151, 98, 0), render(look, 151, 98, 1512));
}

TEST_F(OffscreenTest, StillPicturesFollowTheScreenList) {
    const Screens::Override screens({{QRect(0, 0, 151, 98), 2, QStringLiteral("A")},
                                     {QRect(151, 0, 100, 60), 1.5, QStringLiteral("B")}});
    // Stills are drawn at the desktop's phase, which the comparison with time 42 below confirms.
    Renderer::phases()[int(Renderer::Source::desktop)] = 42.0;
    Look look;
    const std::vector<QImage> stills = Wallpaper::renderStills(look);
    ASSERT_EQ(stills.size(), 2u);
    // Sizes are in device pixels: 151 by 98 at scale 2 gives 302 by 196, and 100 by 60 at 1.5
    // gives 150 by 90. The list keeps the order of the screens.
    EXPECT_EQ(stills[0].size(), QSize(302, 196));
    EXPECT_EQ(stills[1].size(), QSize(150, 90));
    EXPECT_EQ(stills[0], render(look, 302, 196, 1512, 1, std::nullopt, 42.0));

    // Takes over from the first override while both are alive. Without screens there is nothing to
    // draw, and the result is an empty list.
    const Screens::Override none({});
    EXPECT_TRUE(Wallpaper::renderStills(look).empty());
}

TEST_F(OffscreenTest, RetinaStillOfTheStandardScreen) {
    const ScreenInfo screen{QRect(0, 0, 1512, 982), 2, QStringLiteral("built-in")};
    EXPECT_EQ(Wallpaper::renderStill(screen, Look{}).size(), QSize(3024, 1964));
}

TEST_F(OffscreenTest, GlyphAtlasReadsBackFromEmptyToDense) {
    const QImage atlas = Renderer::glyphAtlasImage();
    // 16 cells of 48 pixels side by side make 768. The fixed numbers below rest on this, so a
    // wrong size ends the test here.
    ASSERT_EQ(atlas.size(), QSize(768, 48));
    // One sum per cell: column 100 falls in cell 100 / 48 = 2. Reading single bytes from a row
    // needs an atlas of one byte a pixel.
    std::vector<long> ink(16, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 768; ++x) ink[x / 48] += atlas.constScanLine(y)[x];
    EXPECT_EQ(ink[0], 0) << "the space cell is empty";
    for (int i = 1; i < 16; ++i) EXPECT_GT(ink[i], 0) << "cell " << i;
    // From the full stop to the number sign the ink mostly rises, and the
    // dense end holds far more than the sparse end.
    int rises = 0;
    for (int i = 1; i < 16; ++i) rises += ink[i] > ink[i - 1];
    // There are 15 steps between neighbours and 11 must rise, so up to four may stay level or
    // fall, as drawn glyphs need not grow evenly in ink.
    EXPECT_GE(rises, 11);
    EXPECT_GT(ink[15], 4 * ink[1]);
    // Compares groups as well as single cells, so the spread does not hang on one very light or
    // very dark glyph.
    EXPECT_GT(ink[14] + ink[15], 3 * (ink[1] + ink[2] + ink[3]));
    // Glyphs stay inside their cells: the cell borders carry no ink.
    for (int i = 0; i < 16; ++i)
        for (int y = 0; y < 48; ++y) EXPECT_EQ(atlas.constScanLine(y)[48 * i], 0) << "cell " << i << " row " << y;
}
