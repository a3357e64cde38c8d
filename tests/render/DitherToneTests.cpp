// The main pass's dithers and tone settings, through the program's shaders:
// every dither looks different from every other, and every tone setting
// visibly changes the picture.
#include "RenderTestSupport.h"

#include <cmath>

namespace {
// Mean absolute difference per channel, 0 to 255.
double difference(const QImage& a, const QImage& b) {
    // Accumulates over three channels of every pixel. An empty picture would end in 0 divided by
    // 0, a NaN, which fails any EXPECT_GT.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reading rows as QRgb needs 32-bit pixels in both images, and `b` at least as large as
        // `a`, since only `a` bounds the loops.
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(rowA[x]) - qRed(rowB[x])) + std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) +
                   std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
    }
    // Black against white sums 765 a pixel, and dividing by 3 brings that to 255. Alpha is not
    // counted.
    return sum / (3.0 * a.width() * a.height());
}

// Share of pixels, 0 to 1, whose value differs at all. One step in one channel counts as much as
// black against white, so it suits pictures that agree almost everywhere, where a mean would be
// tiny.
double differingShare(const QImage& a, const QImage& b) {
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return double(differing) / (a.width() * a.height());
}

// Counts exact values: two shades one step apart are two colours, so any noise or shading raises
// the count.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return int(colours.size());
}
}  // namespace

using DitherToneTest = RenderTest;

TEST_F(DitherToneTest, EveryDitherDiffersFromEveryOtherAtWallpaperAndThumbnailSize) {
    struct Size {
        int width, height;
        float reference, pixel;
    };
    // Reference widths 1512 and 520 are the ones the frame plans give the editor and the
    // miniature, so both cell scales in use are covered.
    const Size sizes[] = {{1512, 982, 1512, 8}, {176, 108, 520, 22}};
    for (const Size& size : sizes) {
        std::vector<Look> looks;
        for (Dither dither : Dithers::all()) {
            Look look;
            look.pattern = Pattern::image;  // without a photo: a ramp across the picture
            look.dither = dither;
            look.pixel = size.pixel;
            looks.push_back(look);
        }
        // All looks share one time, size and blend, so the dither is the only thing that can set
        // two images apart.
        const auto images = Renderer::renderImages(looks, size.width, size.height, 4, false, std::nullopt, size.reference, 1);
        for (size_t i = 0; i < images.size(); ++i) {
            // Starting at i + 1 takes each pair once and never an image against itself. The casts
            // below need Dithers::all() to list the dithers in enum order from 0, with bayer4
            // before bayer8, or names and the special case would go to the wrong images.
            for (size_t j = i + 1; j < images.size(); ++j) {
                const std::string pair = Dithers::name(Dither(i)).toStdString() + " vs " +
                                         Dithers::name(Dither(j)).toStdString() + " at " + std::to_string(size.width);
                // The 8 by 8 ordered matrix refines the 4 by 4 one, so those two
                // differ only where the finer thresholds fall differently.
                if (Dither(i) == Dither::bayer4 && Dither(j) == Dither::bayer8)
                    EXPECT_GT(differingShare(images[i], images[j]), 0.01) << pair;
                else
                    EXPECT_GT(difference(images[i], images[j]), 4.0) << pair;
            }
        }
    }
}

TEST_F(DitherToneTest, PosterizeMakesHardBandsOfItsLevels) {
    // Grain and vignette are switched off because either would add shades of its own to the bands.
    // The count must then match exactly: 3 levels give 3 colours.
    for (int levels : {2, 3, 5}) {
        Look look;
        look.pattern = Pattern::image;
        look.dither = Dither::posterize;
        look.levels = float(levels);
        look.grain = 0;
        look.vignette = 0;
        look.palette = 0;  // five colours
        EXPECT_EQ(distinctColours(render(look, 320, 40)), levels) << levels;
    }
    Look smooth;
    smooth.pattern = Pattern::image;
    smooth.dither = Dither::smooth;
    smooth.grain = 0;
    // The counterpart to the bands: the same ramp without posterizing has to hold many shades, so
    // the small counts above come from the dither and not from a poor source.
    EXPECT_GT(distinctColours(render(smooth, 320, 40)), 40) << "smooth is a gradient";
}

TEST_F(DitherToneTest, EveryToneSettingActs) {
    Look base;
    base.pattern = Pattern::plasma;
    base.dither = Dither::bayer4;
    const QImage reference = render(base, 320, 200);
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing; one with a
        // capture would not convert.
        void (*change)(Look&);
    };
    const Case cases[] = {
        {"levels", [](Look& l) { l.levels = 2; }},
        {"contrast", [](Look& l) { l.contrast = 2.5f; }},
        {"shift", [](Look& l) { l.offset = 0.5f; }},
        {"grain", [](Look& l) { l.grain = 0.3f; }},
        {"vignette", [](Look& l) { l.vignette = 1; }},
        {"invert", [](Look& l) { l.invert = true; }},
        {"colours", [](Look& l) { l.custom = std::vector<Rgb>{0x0000ff, 0xffff00}; }},
        {"pixel", [](Look& l) { l.pixel = 20; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of `base`, so changes never pile up and a difference
        // belongs to the one named setting.
        Look changed = base;
        c.change(changed);
        // A mean of 6 out of 255 is a little over 2 percent of the full range, so a few stray
        // pixels cannot pass for an effect.
        EXPECT_GT(difference(render(changed, 320, 200), reference), 6.0) << c.name;
    }
}
