// The renderer's shared caches: look blocks, photos, failed photos and field
// targets, and the cell size that keys the field targets.
#include "RenderTestSupport.h"

#include "platform/Screens.h"
#include "render/PhotoLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace {
// Looks that differ only in their seed compare unequal, so each seed takes its own cache entry.
Look lookWithSeed(float seed) {
    Look look;
    look.seed = seed;
    return look;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The checksum that PNG requires, worked out bit by bit: it starts from all ones, and the result
// is inverted at the end.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Each round shifts out the lowest bit and mixes in the polynomial only if that bit was 1.
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type as well: for a 13-byte IHDR
// the length is 13 and the checksum runs over 17 bytes. Both numbers are big-endian.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    char length[4];
    char crc[4];
    qToBigEndian(quint32(data.size()), length);
    qToBigEndian(crc32(body), crc);
    return QByteArray(length, 4) + body + QByteArray(crc, 4);
}

// A well-formed PNG header that claims a huge picture, then a scrap of image
// data: a decompression bomb as far as any decoder can tell up front.
QByteArray pngClaiming(quint32 width, quint32 height) {
    // The last three bytes stay zero: the standard compression and filter methods, and no
    // interlacing.
    char header[13] = {};
    qToBigEndian(width, header);
    qToBigEndian(height, header + 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", QByteArray(header, 13)) +
           pngChunk("IDAT", QByteArray::fromHex("789c636000000001000100")) + pngChunk("IEND", {});
}
}  // namespace

using CacheTest = RenderTest;

TEST(CellSize, FollowsTheLargerSideRelativeToTheReferenceWidth) {
    struct Case {
        const char* name;
        Pattern pattern;
        Dither dither;
        float pixel;
        double width, height;
        float reference;
        float expected;
    };
    // A dithered cell is the pixel size times the larger side over the reference, rounded: 8 *
    // 3024 / 1512 = 16, and the thumbnail gives 22 * 176 / 520 = 7.4, so 7. Smooth looks ignore
    // the pixel size and get 1, or 2 for silk and neuro. For ascii, 10 * 1.6 gives 16, but 4 * 1.6
    // = 6.4 is raised to 9.
    const Case cases[] = {
        {"smooth flow", Pattern::flow, Dither::smooth, 8, 3024, 1964, 1512, 1},
        {"smooth weave", Pattern::weave, Dither::smooth, 30, 100, 100, 1512, 1},
        {"smooth silk", Pattern::silk, Dither::smooth, 8, 176, 108, 520, 2},
        {"smooth neuro", Pattern::neuro, Dither::smooth, 8, 3024, 1964, 1512, 2},
        {"bayer8 at double size", Pattern::flow, Dither::bayer8, 8, 3024, 1964, 1512, 16},
        {"height is the larger side", Pattern::flow, Dither::bayer8, 8, 982, 1512, 1512, 8},
        {"ascii at the reference", Pattern::flow, Dither::ascii, 4, 1512, 982, 1512, 9},
        {"ascii grows by 1.6", Pattern::flow, Dither::ascii, 10, 1512, 982, 1512, 16},
        {"tiny cells are raised to 1", Pattern::flow, Dither::bayer4, 2, 200, 100, 1512, 1},
        {"half rounds away from zero", Pattern::flow, Dither::noise, 1, 756, 400, 504, 2},  // 1.5
        {"just below half rounds down", Pattern::flow, Dither::noise, 1, 755, 400, 504, 1},
        {"thumbnail", Pattern::flow, Dither::halftone, 22, 176, 108, 520, 7},
    };
    for (const Case& c : cases) {
        Look look;
        look.pattern = c.pattern;
        look.dither = c.dither;
        look.pixel = c.pixel;
        EXPECT_EQ(Renderer::cellSize(look, c.width, c.height, c.reference), c.expected) << c.name;
    }
}

TEST_F(CacheTest, SeventhLookEvictsTheFirstAddedEvenAfterAHit) {
    for (int i = 0; i < 6; ++i) Renderer::cachedUniforms(lookWithSeed(i));
    EXPECT_EQ(Renderer::cachedUniforms(lookWithSeed(0)), lookWithSeed(0).uniforms());  // a hit does not refresh
    // The cache holds six looks, so this one pushes out look 0 despite its recent hit and leaves
    // looks 1 to 6 in the order they were added.
    Renderer::cachedUniforms(lookWithSeed(6));
    const std::vector<Look> cached = Renderer::uniformCacheLooks();
    ASSERT_EQ(cached.size(), 6u);
    EXPECT_EQ(cached.front(), lookWithSeed(1));
    EXPECT_EQ(cached.back(), lookWithSeed(6));
    // Look 0 has to be computed again, and adding it evicts look 1, so look 2 is now the oldest.
    EXPECT_EQ(Renderer::cachedUniforms(lookWithSeed(0))[11], 0.0f);
    EXPECT_EQ(Renderer::uniformCacheLooks().front(), lookWithSeed(2));
}

TEST_F(CacheTest, FourthPhotoEvictsTheLeastRecentlyUsed) {
    QTemporaryDir dir;
    std::vector<QString> paths;
    // The widths run from 8 to 11, so the width of a texture tells which file it came from.
    for (int i = 0; i < 4; ++i) paths.push_back(writeImageFile(dir, QStringLiteral("p%1.png").arg(i), 8 + i, 8));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Renderer::photoTexture(paths[i]));
    const auto again = Renderer::photoTexture(paths[0]);  // now the most recent
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 8);
    ASSERT_TRUE(Renderer::photoTexture(paths[3]));
    // Listed from least to most recently used. The second use of photo 0 made the order 1, 2, 0,
    // so photo 3 evicted photo 1, which a cache ordered by insertion would have kept.
    EXPECT_EQ(Renderer::photoCachePaths(), (std::vector<QString>{paths[2], paths[0], paths[3]}));
    EXPECT_FALSE(Renderer::photoTexture(std::nullopt));
}

TEST_F(CacheTest, PhotosAreCappedAtTheLargestScreenButNeverBelow2048) {
    QTemporaryDir dir;
    const QString wide = writeImageFile(dir, QStringLiteral("wide.png"), 3000, 100);
    {
        // This screen is only 1000 pixels wide, so the lower bound of 2048 applies. The height
        // follows in proportion: 100 * 2048 / 3000 = 68.3, so 68.
        const Screens::Override small({{QRect(0, 0, 1000, 600), 1, QStringLiteral("small")}});
        const auto texture = Renderer::photoTexture(wide);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width, 2048);
        EXPECT_EQ(texture->height, 68);
    }
    // Without the reset the path would still be cached, and the 2048-pixel texture would come back
    // whatever the screens are.
    Renderer::resetSharedState();
    // The cap is the larger side of a single screen in native pixels, 1280 * 2 = 2560; the widths
    // of the two screens are not added up.
    const Screens::Override large({{QRect(0, 0, 800, 600), 1, QStringLiteral("a")},
                                   {QRect(800, 0, 1280, 720), 2, QStringLiteral("b")}});
    const auto texture = Renderer::photoTexture(wide);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 2560);
}

TEST_F(CacheTest, PhotosThatCannotBeDecodedFailOnceAndForAll) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    writeBytes(text, "this is not a picture");
    const QString truncated = dir.filePath(QStringLiteral("truncated.png"));
    {
        QByteArray whole;
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The first half keeps the header intact, so the size can still be read and the failure
        // comes from the pixel data.
        writeBytes(truncated, whole.left(whole.size() / 2));
    }
    const QString bomb = dir.filePath(QStringLiteral("bomb.png"));
    // Decoded at four bytes a pixel, this picture would take 60000 * 60000 * 4 bytes, about 14.4
    // GB.
    writeBytes(bomb, pngClaiming(60000, 60000));

    for (const QString& path : {missing, text, truncated, bomb}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(Renderer::photoTexture(path));
        EXPECT_TRUE(Renderer::photoFailed(path));
    }
    // Were the header unreadable, the file would fail as plain garbage and the size it claims
    // would go untested.
    ASSERT_EQ(QImageReader(bomb).size(), QSize(60000, 60000)) << "the forged header must read as a real one";
    // Calls the loader directly, past the renderer's memory of failed paths, to show that the
    // loader itself refuses the file.
    EXPECT_TRUE(PhotoLoader::load(bomb, 4096).isNull());

    // A good file put in place later is still not tried.
    writeImageFile(dir, QStringLiteral("missing.png"), 16, 16);
    // The failure is remembered by path, so the new file at the same path is not read.
    EXPECT_FALSE(Renderer::photoTexture(missing));

    // The look still draws, without its photo.
    Look look;
    look.pattern = Pattern::image;
    look.imagePath = bomb;
    EXPECT_FALSE(render(look, 64, 40).isNull());
    // Failed photos take no place in the photo cache; they are recorded apart from it.
    EXPECT_TRUE(Renderer::photoCachePaths().empty());
}

TEST_F(CacheTest, ThirteenthFieldTargetEmptiesTheDictionary) {
    // Field targets are created on the graphics device, so the renderer's context has to be
    // current first.
    Renderer::makeCurrent();
    // The widths 10 to 21 already make twelve different keys, which fills the dictionary without
    // emptying it.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Renderer::fieldTexture(10 + i, 5, i % 2));
    EXPECT_EQ(Renderer::fieldTargetKeys().size(), 12u);
    const auto same = Renderer::fieldTexture(10, 5, 0);
    EXPECT_EQ(same, Renderer::fieldTexture(10, 5, 0));
    EXPECT_EQ(Renderer::fieldTargetKeys().size(), 12u);
    // The thirteenth key finds the dictionary full. All twelve targets are dropped, not just the
    // oldest, so only the new key is left; it is made of width, height and the third argument.
    const auto fresh = Renderer::fieldTexture(1512, 982, 1);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->width, 1512);
    EXPECT_EQ(fresh->height, 982);
    EXPECT_EQ(Renderer::fieldTargetKeys(), std::vector<QString>{QStringLiteral("1512x982/1")});
}

TEST_F(CacheTest, FieldTargetsBeyondTheDeviceAreRefused) {
    Renderer::makeCurrent();
    // A refused size returns nothing and leaves no key behind, so it takes no place among the
    // twelve.
    EXPECT_FALSE(Renderer::fieldTexture(Renderer::maxTargetSide() * 2, 4, 1));
    EXPECT_TRUE(Renderer::fieldTargetKeys().empty());
}
