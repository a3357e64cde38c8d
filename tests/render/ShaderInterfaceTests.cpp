// The interface between the renderer and its shaders, read back through probe
// shaders: the parameter block's floats, the texture on each unit, the field
// targets' sizes and when field passes run.
#include "RenderTestSupport.h"

#include "platform/Screens.h"

#include <QImageWriter>

#include <cstring>

namespace {
// Row 0 of the probe image holds each float's raw bits in two pixels, low half first, with red as
// the low byte and green as the high byte of each half. Float 13 is read from columns 26 and 27.
// The bits are copied, not converted, so a test can compare floats exactly.
float paramAt(const QImage& probe, int index) {
    auto half = [&](int x) {
        const QRgb pixel = probe.pixel(x, 0);
        return uint32_t(qRed(pixel)) | uint32_t(qGreen(pixel)) << 8;
    };
    const uint32_t bits = half(2 * index) | half(2 * index + 1) << 16;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Row 1 holds two pixels per unit, width then height, each a 16-bit number with red as the low
// byte: a width of 768 arrives as red 0, green 3. Units 0 to 4 take columns 0 to 9.
QSize textureSizeOnUnit(const QImage& probe, int unit) {
    auto word = [&](int x) { return qRed(probe.pixel(x, 1)) | qGreen(probe.pixel(x, 1)) << 8; };
    return {word(2 * unit), word(2 * unit + 1)};
}

// These texels follow the sizes in row 1, so unit 0 is at column 10 and unit 4 at column 14. Just
// the red channel is compared.
int firstTexelOnUnit(const QImage& probe, int unit) { return qRed(probe.pixel(10 + unit, 1)); }

// Seventy floats at two pixels each need 140 columns, so an image whose parameters are all read
// may not be narrower than that.
constexpr int probeWidth = 300;
constexpr int probeHeight = 40;
}  // namespace

class ShaderInterfaceTest : public RenderTest {
protected:
    // The base class gives the test a fresh store and renderer state before the shader folder is
    // switched; its TearDown points the folder back at the built-in shaders.
    void SetUp() override {
        RenderTest::SetUp();
        useProbes();
    }
    QTemporaryDir photos;
};

TEST_F(ShaderInterfaceTest, ParameterBlockHoldsSeventyFloatsAtTheirOffsets) {
    store->setEdge(Edge::right);
    const QString photoPath = writeImageFile(photos, QStringLiteral("b.png"), 64, 32);
    Look lookA;
    lookA.pattern = Pattern::silk;
    lookA.dither = Dither::halftone;
    lookA.pixel = 4;
    lookA.seed = 3;
    Look lookB;
    lookB.pattern = Pattern::image;
    lookB.imagePath = photoPath;
    lookB.pixel = 10;
    lookB.invert = true;
    lookB.custom = std::vector<Rgb>{0x102030, 0x405060, 0x708090};

    const float reference = 600;
    // Time 123.5 and blend 0.375 have exact binary values, so they can be compared with EXPECT_EQ
    // after the trip through the shader.
    const QImage probe = render(lookB, probeWidth, probeHeight, reference, 0.375f, lookA, 123.5);
    ASSERT_FALSE(probe.isNull());

    // The first 14 floats describe the frame. Look A's block starts at 14 and look B's at 42,
    // which leaves 28 floats for each: 14 + 28 + 28 = 70.
    std::array<float, 70> expected{};
    expected[0] = probeWidth;
    expected[1] = probeHeight;
    expected[2] = 123.5f;
    expected[3] = 0.375f;
    expected[4] = reference;
    expected[5] = 1;
    expected[6] = 64;
    expected[7] = 32;
    expected[8] = 1;
    expected[9] = 1;  // look A has no photo
    expected[10] = 1;
    expected[11] = 0;
    expected[12] = Renderer::cellSize(lookA, probeWidth, probeHeight, reference);
    expected[13] = Renderer::cellSize(lookB, probeWidth, probeHeight, reference);
    const auto blockA = lookA.uniforms();
    const auto blockB = lookB.uniforms();
    std::copy(blockA.begin(), blockA.end(), expected.begin() + 14);
    std::copy(blockB.begin(), blockB.end(), expected.begin() + 42);
    for (int i = 0; i < 70; ++i) EXPECT_EQ(paramAt(probe, i), expected[i]) << "float " << i;
    // The expected cells above come from the renderer's own function, so these literals check the
    // function itself; look B's is 10 * 300 / 600.
    EXPECT_EQ(expected[12], 2.0f);  // round(4 * 300 / 600)
    EXPECT_EQ(expected[13], 5.0f);
}

TEST_F(ShaderInterfaceTest, ReferenceWidthOfZeroOrLessReachesTheShadersAsTheStandardOne) {
    // The cell size is a division by the reference width, so zero must be replaced before it is
    // used, and a negative width gets the same treatment.
    for (float reference : {0.0f, -20.0f}) EXPECT_EQ(paramAt(render(Look{}, probeWidth, probeHeight, reference), 4), 1512.0f);
}

TEST_F(ShaderInterfaceTest, EdgeFlagFollowsTheStore) {
    // The same look is drawn both times, so float 5 can change through the store's edge alone.
    store->setEdge(Edge::left);
    EXPECT_EQ(paramAt(render(Look{}, probeWidth, probeHeight), 5), 0.0f);
    store->setEdge(Edge::right);
    EXPECT_EQ(paramAt(render(Look{}, probeWidth, probeHeight), 5), 1.0f);
}

TEST_F(ShaderInterfaceTest, UnitsHoldFieldsAtlasAndPhotosWhileBlending) {
    const QString photoB = writeImageFile(photos, QStringLiteral("b.png"), 64, 32);
    const QString photoA = writeImageFile(photos, QStringLiteral("a.png"), 20, 50);
    Look lookA;
    lookA.pattern = Pattern::image;
    lookA.imagePath = photoA;
    lookA.pixel = 10;  // cell 10 at reference 300
    // The copy differs in photo and pixel size only. Different cells give the two fields different
    // sizes, so swapped units would show.
    Look lookB = lookA;
    lookB.imagePath = photoB;
    lookB.pixel = 8;  // cell 8

    const QImage probe = render(lookB, probeWidth, probeHeight, 300, 0.5f, lookA);
    EXPECT_EQ(textureSizeOnUnit(probe, 0), QSize(38, 5));  // ceil(300 / 8) by ceil(40 / 8)
    EXPECT_EQ(textureSizeOnUnit(probe, 1), QSize(768, 48));
    EXPECT_EQ(textureSizeOnUnit(probe, 2), QSize(30, 4));
    EXPECT_EQ(textureSizeOnUnit(probe, 3), QSize(64, 32));
    EXPECT_EQ(textureSizeOnUnit(probe, 4), QSize(20, 50));
    // An 8-bit channel stores 0.75 * 255 = 191.25 as 191, and 0.25 * 255 = 63.75 as 64 for the
    // other field.
    EXPECT_EQ(firstTexelOnUnit(probe, 0), 191);  // look B's field pass wrote 0.75
    EXPECT_EQ(firstTexelOnUnit(probe, 2), 64);   // look A's wrote 0.25
    EXPECT_EQ(firstTexelOnUnit(probe, 1), 0);    // the atlas starts with the empty space glyph
    // Both photos have the same default colour, so these two checks show that photo texels arrive;
    // the sizes above tell which photo is on which unit.
    EXPECT_EQ(firstTexelOnUnit(probe, 3), 200);
    EXPECT_EQ(firstTexelOnUnit(probe, 4), 200);
}

TEST_F(ShaderInterfaceTest, AtBlendOneLookAGetsPlaceholdersButKeepsItsBlock) {
    const QString photo = writeImageFile(photos, QStringLiteral("a.png"), 20, 50);
    Look lookA;
    lookA.pattern = Pattern::image;
    lookA.imagePath = photo;
    lookA.pixel = 10;
    Look lookB;
    lookB.pixel = 8;

    // At blend 1 nothing of look A is visible, so its field and photo are left out although it
    // names a photo that exists.
    const QImage probe = render(lookB, probeWidth, probeHeight, 300, 1, lookA);
    EXPECT_EQ(textureSizeOnUnit(probe, 2), QSize(1, 1));
    EXPECT_EQ(textureSizeOnUnit(probe, 4), QSize(1, 1));
    EXPECT_EQ(textureSizeOnUnit(probe, 3), QSize(1, 1));  // look B shows no photo
    EXPECT_EQ(firstTexelOnUnit(probe, 2), 0);
    EXPECT_EQ(paramAt(probe, 11), 0.0f);
    EXPECT_EQ(paramAt(probe, 12), 10.0f);
    EXPECT_EQ(paramAt(probe, 14 + 2), 10.0f);  // look A's pixel
    // Look B's target is the only one, 300 / 8 and 40 / 8 rounded up; a field for look A would
    // have added one of 30 by 4.
    EXPECT_EQ(Renderer::fieldTargetKeys(), std::vector<QString>{QStringLiteral("38x5/1")});
    EXPECT_TRUE(Renderer::photoCachePaths().empty());
}

TEST_F(ShaderInterfaceTest, NoFieldPassRunsAtCellSizeOne) {
    struct Case {
        const char* name;
        Look look;
        int width;
        float reference;
    };
    Look smoothFlow;
    smoothFlow.dither = Dither::smooth;
    Look tinyPixels;
    tinyPixels.pixel = 2;  // round(2 * 300 / 1512) = 0, raised to 1
    const Case cases[] = {
        {"smooth flow", smoothFlow, probeWidth, 300},
        {"pixel 2 on a small target", tinyPixels, probeWidth, 1512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Field targets outlive a render, so one left by an earlier draw would spoil the empty
        // list expected below.
        Renderer::resetSharedState();
        const QImage probe = render(c.look, c.width, probeHeight, c.reference, 1, c.look);
        EXPECT_EQ(paramAt(probe, 13), 1.0f);
        EXPECT_EQ(textureSizeOnUnit(probe, 0), QSize(1, 1));
        EXPECT_EQ(firstTexelOnUnit(probe, 0), 0);
        EXPECT_TRUE(Renderer::fieldTargetKeys().empty());
    }
}

TEST_F(ShaderInterfaceTest, SmoothNeuroFieldIsHalfTheTarget) {
    Look look;
    look.pattern = Pattern::neuro;
    look.dither = Dither::smooth;
    // Flow under the smooth dither needs no field pass, but neuro does get one, at 3024 / 2 by
    // 1964 / 2.
    const QImage probe = render(look, 3024, 1964);
    EXPECT_EQ(textureSizeOnUnit(probe, 0), QSize(1512, 982));
    EXPECT_EQ(Renderer::fieldTargetKeys(), std::vector<QString>{QStringLiteral("1512x982/1")});
}

TEST_F(ShaderInterfaceTest, OffscreenImagesHaveTheTopRowFirst) {
    // OpenGL counts rows from the bottom and QImage from the top, so a readback that was not
    // flipped would swap the red and blue halves.
    const QImage probe = render(Look{}, 64, 40);
    ASSERT_EQ(probe.format(), QImage::Format_RGB32);
    // Row 3 is below rows 0 and 1, which carry encoded values. Of the 40 rows, 20 is the first of
    // the bottom half, hence blue at column 63.
    EXPECT_EQ(probe.pixel(5, 3), qRgb(255, 0, 0));    // top half
    EXPECT_EQ(probe.pixel(5, 39), qRgb(0, 0, 255));   // bottom half
    EXPECT_EQ(probe.pixel(0, 20), qRgb(0, 255, 0));   // column 0
    EXPECT_EQ(probe.pixel(63, 20), qRgb(0, 0, 255));
}
