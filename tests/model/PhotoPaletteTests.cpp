#include "model/PhotoPalette.h"
#include "support/Unblocking.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class PhotoPaletteTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QImage& image, const QString& name = QStringLiteral("photo.png")) {
        const QString path = dir.filePath(name);
        QImageWriter writer(path);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }

    QString writeBytes(const QByteArray& bytes, const QString& name) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // An image whose pixels, in row order, are the given colours.
    static QImage fromPixels(int width, int height, const std::vector<QRgb>& pixels) {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int i = 0; i < width * height; ++i)
            image.setPixel(i % width, i / width, pixels.at(size_t(i)));
        return image;
    }

    static QImage flat(int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }
};

TEST_F(PhotoPaletteTest, FlatColourGivesCountCopies) {
    const QString path = write(flat(40, 30, qRgb(0x33, 0x66, 0x99)));
    EXPECT_EQ(extractPalette(path, 5), std::vector<Rgb>(5, 0x336699));
    EXPECT_EQ(extractPalette(path, 1), std::vector<Rgb>{0x336699});
    // Shrunk from a large picture, a flat colour stays that colour.
    const QString large = write(flat(1000, 700, qRgb(0xE0, 0x44, 0x0E)), QStringLiteral("large.png"));
    EXPECT_EQ(extractPalette(large, 3), std::vector<Rgb>(3, 0xE0440E));
}

TEST_F(PhotoPaletteTest, NeedsMorePixelsThanColours) {
    const std::vector<QRgb> six = {qRgb(10, 0, 0),  qRgb(0, 80, 0),    qRgb(0, 0, 200),
                                   qRgb(90, 90, 0), qRgb(250, 250, 250), qRgb(40, 40, 40)};
    const QString twoByTwo = write(fromPixels(2, 2, {six.begin(), six.begin() + 4}), QStringLiteral("2x2.png"));
    EXPECT_TRUE(extractPalette(twoByTwo, 5).empty());
    EXPECT_TRUE(extractPalette(twoByTwo, 4).empty());
    EXPECT_EQ(extractPalette(twoByTwo, 3).size(), 3u);

    const QString threeByTwo = write(fromPixels(3, 2, six), QStringLiteral("3x2.png"));
    const auto colours = extractPalette(threeByTwo, 5);
    ASSERT_EQ(colours.size(), 5u);
    // Six samples: initial centres at sorted positions 0, 1, 2, 3, 5. The
    // olive sample (90, 90, 0) joins the grey (40, 40, 40), whose centre moves
    // to (65, 65, 20) and then sorts after the green.
    EXPECT_EQ(colours, (std::vector<Rgb>{0x0A0000, 0x0000C8, 0x005000, 0x414114, 0xFAFAFA}));
}

TEST_F(PhotoPaletteTest, TransparentReadsBlack) {
    const QString path = write(flat(8, 8, qRgba(255, 0, 0, 0)));
    EXPECT_EQ(extractPalette(path, 5), std::vector<Rgb>(5, 0x000000));
}

TEST_F(PhotoPaletteTest, BlackAndWhiteHalvesFollowTheTieRule) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    EXPECT_EQ(extractPalette(write(image), 5),
              (std::vector<Rgb>{0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}));
}

TEST_F(PhotoPaletteTest, ChannelsTruncateTowardZero) {
    // Nine of (201, 11, 6) and one of (200, 10, 5): the mean is (200.9, 10.9, 5.9).
    std::vector<QRgb> pixels(9, qRgb(201, 11, 6));
    pixels.push_back(qRgb(200, 10, 5));
    EXPECT_EQ(extractPalette(write(fromPixels(10, 1, pixels)), 1), std::vector<Rgb>{0xC80A05});
}

TEST_F(PhotoPaletteTest, ResultIsOrderedByLumaAfterClustering) {
    // The darkest sample is a blue that gathers brighter blues; the brightest is
    // a grey that gathers darker greys. After clustering the first centre is
    // the lighter one, and the result still comes darkest first.
    std::vector<QRgb> pixels = {qRgb(0, 0, 180), qRgb(80, 80, 80)};
    for (int i = 0; i < 20; ++i)
        pixels.push_back(qRgb(30, 30, 30));
    for (int i = 0; i < 20; ++i)
        pixels.push_back(qRgb(100, 0, 255));
    const auto colours = extractPalette(write(fromPixels(7, 6, pixels)), 2);
    // Grey: 680 / 21 = 32.38; blue: 2000 / 21 = 95.24 and 5280 / 21 = 251.43.
    EXPECT_EQ(colours, (std::vector<Rgb>{0x202020, 0x5F00FB}));
}

TEST_F(PhotoPaletteTest, ThumbnailKeepsAspectAndNeverEnlarges) {
    struct Case {
        QSize image, thumbnail;
    };
    const Case cases[] = {
        {{300, 100}, {96, 32}}, {{100, 300}, {32, 96}}, {{50, 40}, {50, 40}}, {{96, 96}, {96, 96}},
        {{97, 1}, {96, 1}},     {{1000, 3}, {96, 1}},   {{1, 1}, {1, 1}},     {{640, 480}, {96, 72}},
    };
    for (const Case& c : cases) {
        const QString path = write(flat(c.image.width(), c.image.height(), qRgb(1, 2, 3)), QStringLiteral("t.png"));
        const QImage thumbnail = photoThumbnail(path);
        EXPECT_EQ(thumbnail.size(), c.thumbnail) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(thumbnail.format(), QImage::Format_RGBA8888_Premultiplied);
    }
    const QString jpeg = write(flat(600, 400, qRgb(1, 2, 3)), QStringLiteral("t.jpg"));
    EXPECT_EQ(photoThumbnail(jpeg).size(), QSize(96, 64));
}

TEST_F(PhotoPaletteTest, OrientationIsApplied) {
    QImage image = flat(200, 100, qRgb(255, 255, 255));
    const QString path = dir.filePath(QStringLiteral("turned.jpg"));
    QImageWriter writer(path);
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "this JPEG writer cannot store an orientation";
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image));
    EXPECT_EQ(photoThumbnail(path).size(), QSize(48, 96));
}

TEST_F(PhotoPaletteTest, ColoursAreTakenInSrgb) {
    QImage image = flat(20, 20, qRgb(200, 100, 50));
    image.setColorSpace(QColorSpace(QColorSpace::ProPhotoRgb));
    const QString path = write(image, QStringLiteral("prophoto.png"));
    const QRgb expected = image.convertedToColorSpace(QColorSpace(QColorSpace::SRgb)).pixel(0, 0);
    const Rgb packed = expected & 0xFFFFFF;
    ASSERT_NE(packed, 0xC86432u) << "the profile should change the colour";
    EXPECT_EQ(extractPalette(path, 2), std::vector<Rgb>(2, packed));

    QImage srgb = flat(20, 20, qRgb(200, 100, 50));
    srgb.setColorSpace(QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(extractPalette(write(srgb, QStringLiteral("srgb.png")), 2), std::vector<Rgb>(2, 0xC86432));
}

TEST_F(PhotoPaletteTest, SpecialFilesGiveNothingAndNeverBlock) {
    // A FIFO, also behind a link, would wait for a writer with the main thread.
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linked = dir.filePath(QStringLiteral("linked.png"));
    ASSERT_TRUE(QFile::link(fifo, linked));
    for (const QString& path : {fifo, linked})
        EXPECT_TRUE(withoutBlockingOn(fifo, [&] { return extractPalette(path, 5); }).empty()) << path.toStdString();
    const QString device = dir.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    EXPECT_TRUE(extractPalette(device, 5).empty());
    // A link to a real picture is read through.
    const QString picture = write(flat(10, 10, qRgb(9, 9, 9)));
    ASSERT_TRUE(QFile::link(picture, dir.filePath(QStringLiteral("to-picture.png"))));
    EXPECT_EQ(extractPalette(dir.filePath(QStringLiteral("to-picture.png")), 2), std::vector<Rgb>(2, 0x090909));
}

TEST_F(PhotoPaletteTest, NothingForBadInputOrCount) {
    const QString good = write(flat(10, 10, qRgb(9, 9, 9)));
    EXPECT_TRUE(extractPalette(good, 0).empty());
    EXPECT_TRUE(extractPalette(good, -3).empty());
    EXPECT_TRUE(extractPalette(dir.filePath(QStringLiteral("missing.png")), 5).empty());
    EXPECT_TRUE(extractPalette(dir.path(), 5).empty());
    EXPECT_TRUE(extractPalette(QString(), 5).empty());
    EXPECT_TRUE(extractPalette(writeBytes("not a picture at all", QStringLiteral("text.png")), 5).empty());
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray truncated = file.read(60);
    EXPECT_TRUE(extractPalette(writeBytes(truncated, QStringLiteral("cut.png")), 5).empty());
    // A wrong name does not matter: the content decides.
    QFile::copy(good, dir.filePath(QStringLiteral("really-a-png.jpg")));
    EXPECT_EQ(extractPalette(dir.filePath(QStringLiteral("really-a-png.jpg")), 2), std::vector<Rgb>(2, 0x090909));
}

// ---- Forged sizes ----

quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFF;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 v) {
    QByteArray bytes(4, 0);
    qToBigEndian(v, bytes.data());
    return bytes;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A well-formed PNG header for an RGBA image of the given size, followed by a
// few rows' worth of compressed zeros.
QByteArray forgedPng(quint32 width, quint32 height) {
    QByteArray header = bigEndian(width) + bigEndian(height);
    header += QByteArray("\x08\x06\x00\x00\x00", 5);
    const QByteArray zeros = qCompress(QByteArray(4096, 0)).mid(4);  // zlib stream without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zeros) +
           pngChunk("IEND", {});
}

QByteArray forgedBmp(qint32 width, qint32 height) {
    QByteArray bytes(54, 0);
    uchar* p = reinterpret_cast<uchar*>(bytes.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(54, p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(24, p + 28);
    return bytes;
}

TEST_F(PhotoPaletteTest, ForgedHugeSizesAreRefusedBeforeDecoding) {
    const QByteArray png = forgedPng(60000, 60000);
    // The forged file is readable up to its header.
    const QString pngPath = writeBytes(png, QStringLiteral("bomb.png"));
    ASSERT_EQ(QImageReader(pngPath).size(), QSize(60000, 60000));
    EXPECT_TRUE(photoThumbnail(pngPath).isNull());
    EXPECT_TRUE(extractPalette(pngPath, 5).empty());

    // The BMP decoder holds the whole picture before shrinking it; 16000 x 16000
    // (1 GB of pixels) is within what it accepts but beyond our cap.
    const QString bmpPath = writeBytes(forgedBmp(16000, 16000), QStringLiteral("bomb.bmp"));
    ASSERT_EQ(QImageReader(bmpPath).size(), QSize(16000, 16000));
    EXPECT_TRUE(photoThumbnail(bmpPath).isNull());
    EXPECT_TRUE(extractPalette(writeBytes(forgedBmp(60000, 60000), QStringLiteral("huge.bmp")), 5).empty());

    // A real JPEG with its frame header rewritten to 60000 x 60000.
    const QString small = write(flat(16, 16, qRgb(5, 5, 5)), QStringLiteral("small.jpg"));
    QFile file(small);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray jpeg = file.readAll();
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(60000, jpeg.data() + sof + 5);
    qToBigEndian<quint16>(60000, jpeg.data() + sof + 7);
    const QString jpegPath = writeBytes(jpeg, QStringLiteral("bomb.jpg"));
    ASSERT_EQ(QImageReader(jpegPath).size(), QSize(60000, 60000));
    EXPECT_TRUE(extractPalette(jpegPath, 5).empty());

    // Within the caps a header without pixel data still fails cleanly.
    EXPECT_TRUE(extractPalette(writeBytes(forgedPng(12000, 9000), QStringLiteral("hollow.png")), 5).empty());
    EXPECT_TRUE(extractPalette(writeBytes(forgedBmp(4000, 3000), QStringLiteral("hollow.bmp")), 5).empty());
}

}  // namespace
