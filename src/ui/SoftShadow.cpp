#include "ui/SoftShadow.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct ShadowKey {
    int width;  // shape size in device pixels
    int height;
    int radiusQuarters;  // corner radius in quarter pixels
    int blurQuarters;    // blur radius in quarter pixels
    QRgb color;
    bool operator==(const ShadowKey&) const = default;
};

size_t qHash(const ShadowKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.width, key.height, key.radiusQuarters, key.blurQuarters, key.color);
}

// Cost is in bytes; a few megabytes hold every shadow of the interface.
QCache<ShadowKey, QImage>& cache() {
    static QCache<ShadowKey, QImage> images(16 * 1024 * 1024);
    return images;
}

int quarters(qreal value) { return int(std::lround(std::max(value, qreal(0)) * 4)); }

// Box widths whose three passes approximate a Gaussian of `sigma`.
std::array<int, 3> boxSizes(qreal sigma) {
    constexpr int passes = 3;
    const qreal ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> sizes{};
    for (int i = 0; i < passes; ++i)
        sizes[i] = i < lowerCount ? lower : upper;
    return sizes;
}

// Mean of a box of `width` samples from its sum, by a fixed-point reciprocal
// (sums stay below 2^16 · 255 / width · width, so 32 bits hold the product).
struct BoxMean {
    explicit BoxMean(int width) : multiplier(uint32_t((65536 + width / 2) / width)) {}
    uchar operator()(uint32_t sum) const { return uchar(std::min<uint32_t>((sum * multiplier + 32768) >> 16, 255)); }
    uint32_t multiplier;
};

// One horizontal box pass over every row, zero outside. The window enters
// and leaves in separate loops so that the inner loops carry no branches.
void boxRows(uchar* bits, int width, int height, qsizetype stride, int radius, std::vector<uchar>& line) {
    const BoxMean mean(2 * radius + 1);
    // Padded with `radius` zeros on both sides: every window stays inside.
    line.assign(width + 2 * radius + 1, 0);
    uchar* padded = line.data() + radius;
    for (int y = 0; y < height; ++y) {
        uchar* row = bits + y * stride;
        std::copy(row, row + width, padded);
        uint32_t sum = 0;
        for (int x = -radius; x <= radius; ++x)
            sum += padded[x];
        for (int x = 0; x < width; ++x) {
            row[x] = mean(sum);
            sum += padded[x + radius + 1];
            sum -= padded[x - radius];
        }
    }
}

// One vertical box pass, walking rows with a running sum per column so that
// every access is sequential and the column loops vectorise.
void boxColumns(uchar* bits, int width, int height, qsizetype stride, int radius, std::vector<uchar>& copy,
                std::vector<uint32_t>& sums) {
    const BoxMean mean(2 * radius + 1);
    copy.assign(bits, bits + height * stride);
    sums.assign(width, 0);
    uint32_t* __restrict total = sums.data();
    auto add = [&](int y) {
        const uchar* __restrict row = copy.data() + y * stride;
        for (int x = 0; x < width; ++x)
            total[x] += row[x];
    };
    auto subtract = [&](int y) {
        const uchar* __restrict row = copy.data() + y * stride;
        for (int x = 0; x < width; ++x)
            total[x] -= row[x];
    };
    for (int y = 0; y <= std::min(radius, height - 1); ++y)
        add(y);
    for (int y = 0; y < height; ++y) {
        uchar* __restrict out = bits + y * stride;
        for (int x = 0; x < width; ++x)
            out[x] = mean(total[x]);
        if (y + radius + 1 < height)
            add(y + radius + 1);
        if (y - radius >= 0)
            subtract(y - radius);
    }
}

QImage renderShadow(const QSize& shapeSize, qreal cornerRadius, qreal blurRadius, const QColor& color) {
    const int margin = SoftShadow::marginFor(blurRadius);
    QImage alpha(shapeSize.width() + 2 * margin, shapeSize.height() + 2 * margin, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(margin, margin, shapeSize.width(), shapeSize.height()), cornerRadius, cornerRadius);
        painter.fillPath(path, Qt::black);
    }
    SoftShadow::blurAlpha(alpha, blurRadius / 2);

    // Premultiplied colour scaled by the blurred coverage.
    QImage tinted(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb premultiplied = qPremultiply(color.rgba());
    const int width = alpha.width();
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* from = alpha.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint a = from[x];
            to[x] = qRgba(qRed(premultiplied) * a / 255, qGreen(premultiplied) * a / 255,
                          qBlue(premultiplied) * a / 255, qAlpha(premultiplied) * a / 255);
        }
    }
    return tinted;
}

}  // namespace

int SoftShadow::marginFor(qreal blurRadius) {
    // Three boxes of about 2σ each reach 3σ; σ is half the blur radius.
    return int(std::ceil(1.5 * std::max(blurRadius, qreal(0))));
}

int SoftShadow::sliceMinimum(qreal cornerRadius, qreal blurRadius) {
    // The middle row and column are uniform only where the blur reaches no
    // corner: half the side must exceed the corner plus the blur's reach.
    return 2 * (int(std::ceil(cornerRadius)) + marginFor(blurRadius)) + 2;
}

void SoftShadow::blurAlpha(QImage& alpha8, qreal sigma) {
    if (sigma <= 0 || alpha8.isNull())
        return;
    Q_ASSERT(alpha8.format() == QImage::Format_Alpha8);
    const int width = alpha8.width();
    const int height = alpha8.height();
    const qsizetype stride = alpha8.bytesPerLine();
    uchar* bits = alpha8.bits();
    std::vector<uchar> scratch;
    std::vector<uint32_t> sums;
    for (int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        if (radius <= 0)
            continue;
        boxRows(bits, width, height, stride, radius, scratch);
        boxColumns(bits, width, height, stride, radius, scratch, sums);
    }
}

QImage SoftShadow::blurredImage(const QSize& shapeSize, qreal cornerRadius, qreal blurRadius, const QColor& color) {
    if (shapeSize.isEmpty())
        return {};
    const ShadowKey key{shapeSize.width(), shapeSize.height(), quarters(cornerRadius), quarters(blurRadius), color.rgba()};
    if (const QImage* cached = cache().object(key))
        return *cached;
    QImage image = renderShadow(shapeSize, key.radiusQuarters / 4.0, key.blurQuarters / 4.0, color);
    const qsizetype cost = image.sizeInBytes();
    cache().insert(key, new QImage(image), cost);
    return image;
}

namespace {

// How one axis of the shadow is cut: a long side is drawn as its two ends at
// their own size and a stretched middle; a short side as one exact piece.
struct AxisSlices {
    int count = 1;
    int source[4] = {};  // breaks in the image, device pixels
    qreal target[4] = {};  // breaks on the painter, logical pixels
};

AxisSlices slicesFor(int length, int minimum, int margin, qreal start, qreal dpr) {
    AxisSlices axis;
    const int image = (length < minimum ? length : minimum) + 2 * margin;
    const qreal end = start + (length + 2 * margin) / dpr;
    if (length < minimum) {
        axis.source[1] = image;
        axis.target[0] = start;
        axis.target[1] = end;
        return axis;
    }
    const int corner = (image - 2) / 2;
    axis.count = 3;
    const int source[4] = {0, corner, image - corner, image};
    const qreal target[4] = {start, start + corner / dpr, end - corner / dpr, end};
    std::copy(std::begin(source), std::end(source), axis.source);
    std::copy(std::begin(target), std::end(target), axis.target);
    return axis;
}

}  // namespace

void SoftShadow::paint(QPainter& painter, const QRectF& shape, qreal cornerRadius, const ShadowStyle& style) {
    if (shape.isEmpty() || style.color.alpha() == 0)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Work in whole device pixels so that the slices meet exactly.
    const QRectF moved = shape.translated(style.offset);
    const QRect device(QPoint(int(std::lround(moved.left() * dpr)), int(std::lround(moved.top() * dpr))),
                       QSize(std::max(1, int(std::lround(moved.width() * dpr))),
                             std::max(1, int(std::lround(moved.height() * dpr)))));
    const qreal radius = std::min(cornerRadius * dpr, std::min(device.width(), device.height()) / 2.0);
    const qreal blur = style.radius * dpr;
    const int margin = marginFor(blur);
    const int minimum = sliceMinimum(radius, blur);

    const AxisSlices columns = slicesFor(device.width(), minimum, margin, (device.left() - margin) / dpr, dpr);
    const AxisSlices rows = slicesFor(device.height(), minimum, margin, (device.top() - margin) / dpr, dpr);
    const QImage image = blurredImage(QSize(std::min(device.width(), minimum), std::min(device.height(), minimum)),
                                      radius, blur, style.color);
    for (int row = 0; row < rows.count; ++row) {
        for (int column = 0; column < columns.count; ++column) {
            // The middle lies under an opaque shape: nothing of it shows.
            if (style.shapeIsOpaque && row == 1 && column == 1)
                continue;
            const QRectF to(QPointF(columns.target[column], rows.target[row]),
                            QPointF(columns.target[column + 1], rows.target[row + 1]));
            const QRect from(QPoint(columns.source[column], rows.source[row]),
                             QPoint(columns.source[column + 1] - 1, rows.source[row + 1] - 1));
            painter.drawImage(to, image, from);
        }
    }
}

void SoftShadow::clearCache() { cache().clear(); }

int SoftShadow::cachedImageCount() { return int(cache().count()); }
