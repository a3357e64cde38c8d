/*
 * Renders interface symbols by name and judges the results by their pixels, since there are no
 * reference pictures to compare with. Pixmaps are turned into images of one fixed format, and
 * their alpha is summed up as ink, which tells a real glyph from an empty or filled box and a bold
 * stroke from a thin one. Further tests cover tint, the slashed variant, caching and painting
 * through a QPainter. Unknown names go to a handler shared by the whole process, so a test that
 * replaces it must put it back.
 */
#include "platform/Symbol.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Every symbol name the interface draws: the quick actions, the editor's
// header, apply bar, palette editor, tabs and swatches, and the first run.
const char* const usedNames[] = {
    "shuffle",          "arrow.uturn.backward",  "livephoto", "livephoto.slash", "square.stack",
    "slider.horizontal.3", "xmark",              "display",   "checkmark",       "square.and.arrow.down",
    "plus",             "minus",                 "photo",     "photo.badge.plus", "square",
    "pencil",           "trash",                 "arrow.right",
};

// What a rendered symbol looks like in numbers, gathered by inkOf() in one pass over the image.
struct Ink {
    int covered = 0;       // pixels with any coverage
    double amount = 0;     // total coverage in whole pixels
    int strongest = 0;     // highest alpha
    bool offTint = false;  // a covered pixel whose colour is not the tint
};

// Expects premultiplied pixels, as imageOf() delivers them.
Ink inkOf(const QImage& image, const QColor& tint) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int alpha = qAlpha(pixel);
            if (alpha == 0)
                continue;
            ++ink.covered;
            // Partly covered edge pixels count by their share: two at half alpha add up to about
            // one whole pixel.
            ink.amount += alpha / 255.0;
            ink.strongest = std::max(ink.strongest, alpha);
            // Faint pixels are left out because their colour is too coarse. At alpha 41 one step
            // of a premultiplied channel is worth 255 / 41, about 6, which the tolerance of 8
            // absorbs; at alpha 10 it would be about 25.
            if (alpha > 40) {
                const QRgb straight = qUnpremultiply(pixel);
                if (std::abs(qRed(straight) - tint.red()) > 8 || std::abs(qGreen(straight) - tint.green()) > 8 ||
                    std::abs(qBlue(straight) - tint.blue()) > 8)
                    ink.offTint = true;
            }
        }
    }
    return ink;
}

// Fixing the format makes the raw pixel values mean the same everywhere and lets whole images be
// compared.
QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

TEST(Symbol, EveryNameTheInterfaceUsesIsKnown) {
    for (const char* name : usedNames)
        EXPECT_TRUE(Symbol::isKnown(QString::fromLatin1(name))) << name;
}

TEST(Symbol, EveryMappedNameRendersTintedAtTheRightSize) {
    // Three clearly different channels, so that swapped ones would show up as a wrong tint.
    const QColor tint(230, 120, 20);
    for (const QString& name : Symbol::names()) {
        for (const qreal dpr : {1.0, 2.0}) {
            for (const SymbolWeight weight : {SymbolWeight::medium, SymbolWeight::bold}) {
                const QPixmap pixmap = Symbol::pixmap(name, 13, weight, tint, dpr);
                ASSERT_FALSE(pixmap.isNull()) << qPrintable(name);
                const int side = Symbol::pixelSide(13, dpr);
                // With a box scale of 1.2, size 13 gives 15.6, so 16 pixels at ratio 1, and 31.2,
                // so 31 pixels, at ratio 2.
                EXPECT_EQ(side, qRound(13 * Symbol::boxScale * dpr));
                EXPECT_EQ(pixmap.size(), QSize(side, side)) << qPrintable(name);
                EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), dpr);
                // Whole device pixels cannot hold the exact box: 31 pixels at ratio 2 are 15.5
                // logical ones instead of 15.6.
                EXPECT_NEAR(pixmap.deviceIndependentSize().width(), 13 * Symbol::boxScale, 0.5);

                // For a side of 16, or 256 pixels, the limits below ask for more than about 8.5
                // and less than 153.6 pixels of ink.
                const Ink ink = inkOf(imageOf(pixmap), tint);
                // A real glyph: a fair amount of crisp ink, well short of a
                // filled box.
                EXPECT_GT(ink.amount, side * side / 30.0) << qPrintable(name) << " dpr " << dpr;
                EXPECT_GT(ink.strongest, 120) << qPrintable(name) << " dpr " << dpr;
                EXPECT_LT(ink.amount, side * side * 0.6) << qPrintable(name);
                EXPECT_FALSE(ink.offTint) << qPrintable(name);
            }
        }
    }
}

TEST(Symbol, BoldWeightsDrawHeavierStrokes) {
    for (const QString& name : Symbol::names()) {
        const Ink regular = inkOf(imageOf(Symbol::pixmap(name, 24, SymbolWeight::regular, Qt::white, 2)), Qt::white);
        const Ink semibold = inkOf(imageOf(Symbol::pixmap(name, 24, SymbolWeight::semibold, Qt::white, 2)), Qt::white);
        const Ink medium = inkOf(imageOf(Symbol::pixmap(name, 24, SymbolWeight::medium, Qt::white, 2)), Qt::white);
        EXPECT_GT(semibold.amount, regular.amount * 1.15) << qPrintable(name);
        // Medium shares the stroke of regular. Identical pixels are summed in the same order, so
        // comparing the doubles exactly is sound.
        EXPECT_EQ(medium.amount, regular.amount) << qPrintable(name);
    }
}

TEST(Symbol, TranslucentTintScalesCoverage) {
    const QImage image = imageOf(Symbol::pixmap(QStringLiteral("square"), 20, SymbolWeight::regular, QColor(255, 255, 255, 77)));
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    // A fully covered pixel takes on the tint's own alpha of 77; the 1 allows for rounding.
    EXPECT_NEAR(strongest, 77, 1);
}

TEST(Symbol, SlashedNameStrikesItsBaseThrough) {
    const QImage base = imageOf(Symbol::pixmap(QStringLiteral("livephoto"), 20, SymbolWeight::regular, Qt::white));
    const QImage slashed = imageOf(Symbol::pixmap(QStringLiteral("livephoto.slash"), 20, SymbolWeight::regular, Qt::white));
    // The pixel comparisons below use one set of coordinates for both images, so their sizes must
    // agree first.
    ASSERT_EQ(base.size(), slashed.size());
    EXPECT_NE(base, slashed);
    // The slash crosses the middle from top left to bottom right.
    const int c = base.width() / 2;
    EXPECT_GT(qAlpha(slashed.pixel(c, c)), 200);
    // Its cleared band cuts the outer ring near the top left.
    const int ringX = base.width() * 56 / 256;
    // Positions are fractions of the side in integer arithmetic: a 24-pixel image would give x =
    // 24 * 56 / 256 = 5 and y = 24 * 48 / 256 = 4.
    const int ringY = base.height() * 48 / 256;
    int baseInk = 0, slashedInk = 0;
    // Five pixels along the diagonal are summed, so the check does not hang on one antialiased
    // pixel.
    for (int d = -2; d <= 2; ++d) {
        baseInk += qAlpha(base.pixel(ringX + d, ringY + d));
        slashedInk += qAlpha(slashed.pixel(ringX + d, ringY + d));
    }
    EXPECT_NE(baseInk, slashedInk);
}

TEST(Symbol, PixmapsAreCached) {
    const QPixmap a = Symbol::pixmap(QStringLiteral("xmark"), 10.4, SymbolWeight::medium, Qt::white, 2);
    const QPixmap b = Symbol::pixmap(QStringLiteral("xmark"), 10.4, SymbolWeight::medium, Qt::white, 2);
    // Equal cache keys mean that both pixmaps share the same data, so the second call drew nothing
    // new. The tint is part of what tells entries apart, as the black one shows.
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    const QPixmap other = Symbol::pixmap(QStringLiteral("xmark"), 10.4, SymbolWeight::medium, Qt::black, 2);
    EXPECT_NE(a.cacheKey(), other.cacheKey());
}

TEST(Symbol, UnknownNameGivesNothingAndIsReported) {
    QStringList reported;
    // The handler captures a local list by reference, so it must be replaced again before this
    // test returns.
    const auto previous = Symbol::setUnknownNameHandler([&](const QString& name) { reported.append(name); });
    // Merely asking is not reported: the list at the end holds this name once, from the pixmap()
    // call.
    EXPECT_FALSE(Symbol::isKnown(QStringLiteral("sparkles.rectangle")));
    EXPECT_TRUE(Symbol::pixmap(QStringLiteral("sparkles.rectangle"), 13, SymbolWeight::medium, Qt::white).isNull());

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        Symbol::paint(painter, QStringLiteral("no.such.symbol"), QPointF(20, 20), 13, SymbolWeight::medium, Qt::white);
    }
    EXPECT_EQ(image, [] {
        QImage empty(40, 40, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());
    // One report per failed drawing, in call order, whether it came through pixmap() or paint().
    EXPECT_EQ(reported, QStringList({QStringLiteral("sparkles.rectangle"), QStringLiteral("no.such.symbol")}));
    Symbol::setUnknownNameHandler(previous);
}

TEST(Symbol, UnknownNameFailsLoudlyUnderTestByDefault) {
    // The statement runs in a child process, whose error output must contain the name. It relies
    // on the default handler being in place.
    EXPECT_DEATH(Symbol::pixmap(QStringLiteral("not.a.symbol"), 13, SymbolWeight::regular, Qt::white), "not.a.symbol");
}

TEST(Symbol, PaintCentresTheSymbolAtThePainterPixelRatio) {
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter begins, so that it works in 40 by 40 logical units and (20, 20) is
    // the image's centre.
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        Symbol::paint(painter, QStringLiteral("square"), QPointF(20, 20), 20, SymbolWeight::regular, Qt::white);
    }
    // Box of 24 logical (48 device) pixels centred on (40, 40) device pixels.
    const QPixmap pixmap = Symbol::pixmap(QStringLiteral("square"), 20, SymbolWeight::regular, Qt::white, 2);
    const QImage expected = imageOf(pixmap);
    // The box starts at 40 - 48 / 2 = 16 device pixels on both axes, hence the offset when
    // comparing alpha pixel by pixel.
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            worst = std::max(worst, std::abs(qAlpha(image.pixel(16 + x, 16 + y)) - qAlpha(expected.pixel(x, y))));
    EXPECT_LE(worst, 1);
    // This pixel lies outside that box and must stay untouched.
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
}
