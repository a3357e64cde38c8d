#include "model/PhotoPalette.h"

#include "platform/RegularFile.h"

#include <QColorSpace>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Decoders that shrink while decoding (JPEG, PNG) need memory for the
// thumbnail and a few rows; any other decoder holds the whole picture first.
// Beyond these declared sizes a file is refused before it is decoded, so a
// forged header cannot make us allocate or churn through gigabytes.
constexpr qint64 maxScaledDecodePixels = qint64(16384) * 16384;
constexpr qint64 maxFullDecodePixels = qint64(8192) * 8192;

// k-means runs this many rounds, with no other stopping rule.
constexpr int rounds = 12;

using Sample = std::array<double, 3>;

double luma(const Sample& s) {
    return 0.299 * s[0] + 0.587 * s[1] + 0.114 * s[2];
}

// The longer side brought down to the thumbnail size, aspect kept.
QSize thumbnailSize(QSize full) {
    const int longer = std::max(full.width(), full.height());
    if (longer <= photoThumbnailSide)
        return full;
    const auto shrink = [&](int side) {
        return std::max(1, int((qint64(side) * photoThumbnailSide + longer / 2) / longer));
    };
    return QSize(shrink(full.width()), shrink(full.height()));
}

std::vector<Sample> samplesOf(const QImage& image) {
    std::vector<Sample> samples;
    samples.reserve(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar* px = row + 4 * x;
            samples.push_back({double(px[0]), double(px[1]), double(px[2])});
        }
    }
    return samples;
}

void sortByLuma(std::vector<Sample>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Sample& a, const Sample& b) { return luma(a) < luma(b); });
}

// Index of the nearest centre; of equally near centres the first wins.
size_t nearest(const Sample& s, const std::vector<Sample>& centres) {
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t c = 0; c < centres.size(); ++c) {
        const double dr = s[0] - centres[c][0];
        const double dg = s[1] - centres[c][1];
        const double db = s[2] - centres[c][2];
        const double distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

Rgb pack(const Sample& centre) {
    // Truncated toward zero; means of 0...255 values stay in range.
    const auto channel = [](double v) { return Rgb(std::clamp(int(v), 0, 255)); };
    return channel(centre[0]) << 16 | channel(centre[1]) << 8 | channel(centre[2]);
}

}  // namespace

QImage photoThumbnail(const QString& filePath) {
    // Never a FIFO or device: the decoder would wait on it with the main thread.
    const std::unique_ptr<QFile> file = RegularFile::open(filePath);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return {};
    const qint64 pixels = qint64(full.width()) * full.height();
    const bool decoderScales = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (pixels > (decoderScales ? maxScaledDecodePixels : maxFullDecodePixels))
        return {};
    const QSize target = thumbnailSize(full);
    if (target != full)
        reader.setScaledSize(target);

    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.convertTo(QImage::Format_ARGB32);
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    image.convertTo(QImage::Format_RGBA8888_Premultiplied);
    return image;
}

std::vector<Rgb> extractPalette(const QString& filePath, int count) {
    if (count < 1)
        return {};
    const QImage thumbnail = photoThumbnail(filePath);
    if (thumbnail.isNull())
        return {};
    const std::vector<Sample> samples = samplesOf(thumbnail);
    const size_t n = samples.size();
    const size_t k = size_t(count);
    if (n <= k)
        return {};

    // Initial centres spread evenly over the samples from darkest to lightest.
    std::vector<Sample> sorted = samples;
    sortByLuma(sorted);
    std::vector<Sample> centres(k);
    const size_t spread = std::max<size_t>(k, 2) - 1;
    for (size_t i = 0; i < k; ++i)
        centres[i] = sorted[i * (n - 1) / spread];

    std::vector<Sample> sums(k);
    std::vector<size_t> counts(k);
    for (int round = 0; round < rounds; ++round) {
        std::fill(sums.begin(), sums.end(), Sample{0, 0, 0});
        std::fill(counts.begin(), counts.end(), 0);
        for (const Sample& s : samples) {
            const size_t c = nearest(s, centres);
            sums[c][0] += s[0];
            sums[c][1] += s[1];
            sums[c][2] += s[2];
            ++counts[c];
        }
        // A centre that got no sample keeps its place.
        for (size_t c = 0; c < k; ++c)
            if (counts[c] > 0)
                for (int ch = 0; ch < 3; ++ch)
                    centres[c][ch] = sums[c][ch] / double(counts[c]);
    }

    sortByLuma(centres);
    std::vector<Rgb> colours;
    colours.reserve(k);
    for (const Sample& centre : centres)
        colours.push_back(pack(centre));
    return colours;
}
