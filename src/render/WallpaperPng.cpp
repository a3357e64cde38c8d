/*
 * Encodes a QImage as PNG bytes in memory with libspng, one row at a time. The encode function
 * brings the pixels to a 32-bit layout, lets toIndexed try a palette form when the settings allow
 * it, then hands over header, palette and rows in that order. The rows come from encodeIndexedRows
 * or encodeRgbRows, depending on whether a palette was found. A failure on the way gives an empty
 * optional, not partial bytes.
 */
#include "render/WallpaperPng.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// A picture of at most 256 colours as palette indices, one byte per pixel.
struct Indexed {
    std::vector<QRgb> colours;
    std::vector<uint8_t> pixels;
};

// Coarse cells repeat whole rows and runs within a row, so an equal row is
// copied and a run looks its colour up once.
std::optional<Indexed> toIndexed(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    Indexed out;
    out.pixels.resize(size_t(width) * size_t(height));
    // Points at the last row that was worked out in full. Rows skipped since then equal it, so the
    // output row directly above holds the right indices.
    const QRgb* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* row = out.pixels.data() + size_t(y) * size_t(width);
        if (previous && std::memcmp(source, previous, rowBytes) == 0) {
            std::memcpy(row, row - width, size_t(width));
            continue;
        }
        previous = source;
        // No masked colour has its top byte set, so the first pixel of a row is sure to be looked
        // up.
        QRgb last = ~0u;
        uint8_t index = 0;
        for (int x = 0; x < width; ++x) {
            // The top byte is dropped so that pixels differing only in alpha share one palette
            // entry.
            const QRgb c = source[x] & 0xFFFFFF;
            if (c != last) {
                last = c;
                const auto found = std::find(out.colours.begin(), out.colours.end(), c);
                if (found == out.colours.end()) {
                    // Checked before adding, so indices stay within 0 to 255 and fit a byte: the
                    // 256th colour gets index 255, and a 257th gives up on the palette.
                    if (out.colours.size() == 256) return std::nullopt;
                    out.colours.push_back(c);
                    index = uint8_t(out.colours.size() - 1);
                } else {
                    index = uint8_t(found - out.colours.begin());
                }
            }
            row[x] = index;
        }
    }
    return out;
}

// The encoder reports SPNG_EOI once it has taken the final row, so success is that code arriving
// exactly at row height - 1; leaving the loop without it means the picture is incomplete.
bool encodeIndexedRows(spng_ctx* ctx, const Indexed& indexed, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const int error = spng_encode_row(ctx, indexed.pixels.data() + size_t(y) * size_t(width), size_t(width));
        if (error == SPNG_EOI) return y == height - 1;
        if (error) return false;
    }
    return false;
}

bool encodeRgbRows(spng_ctx* ctx, const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    // Truecolour rows are packed without the fourth byte: 100 pixels take 400 bytes in the image
    // but 300 here.
    std::vector<uint8_t> row(size_t(width) * 3);
    const QRgb* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // An equal row is already in the buffer.
        if (!previous || std::memcmp(source, previous, rowBytes) != 0) {
            uint8_t* out = row.data();
            for (int x = 0; x < width; ++x) {
                const QRgb c = source[x];
                *out++ = uint8_t(qRed(c));
                *out++ = uint8_t(qGreen(c));
                *out++ = uint8_t(qBlue(c));
            }
            previous = source;
        }
        const int error = spng_encode_row(ctx, row.data(), row.size());
        if (error == SPNG_EOI) return y == height - 1;
        if (error) return false;
    }
    return false;
}

}  // namespace

namespace WallpaperPng {

Settings standard() { return {}; }

std::optional<QByteArray> encode(const QImage& input, const Settings& settings) {
    if (input.isNull()) return std::nullopt;
    QImage image = input;
    // Both accepted formats store a pixel as one QRgb, which the row readers rely on when they
    // cast scan lines.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // A conversion that runs out of memory yields a null image.
    if (image.isNull()) return std::nullopt;

    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    if (!ctx) return std::nullopt;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, settings.filterChoice);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, settings.level);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, settings.strategy);

    std::optional<Indexed> palette;
    if (settings.allowPalette) palette = toIndexed(image);

    spng_ihdr header{};
    header.width = uint32_t(image.width());
    header.height = uint32_t(image.height());
    header.bit_depth = 8;
    header.color_type = palette ? SPNG_COLOR_TYPE_INDEXED : SPNG_COLOR_TYPE_TRUECOLOR;
    if (spng_set_ihdr(ctx.get(), &header)) return std::nullopt;
    if (palette) {
        spng_plte plte{};
        const std::vector<QRgb>& colours = palette->colours;
        plte.n_entries = uint32_t(colours.size());
        for (size_t i = 0; i < colours.size(); ++i)
            plte.entries[i] = {uint8_t(qRed(colours[i])), uint8_t(qGreen(colours[i])), uint8_t(qBlue(colours[i])), 255};
        if (spng_set_plte(ctx.get(), &plte)) return std::nullopt;
    }
    // With progressive encoding no pixels are passed here; the call only prepares for the row
    // calls, and the finalize flag has the end of the file written after the last row.
    if (spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
        return std::nullopt;
    const bool encoded = palette ? encodeIndexedRows(ctx.get(), *palette, image.width(), image.height())
                                 : encodeRgbRows(ctx.get(), image);
    if (!encoded) return std::nullopt;

    size_t length = 0;
    int error = 0;
    // The buffer now belongs to the caller and is not released with the context, so it is freed on
    // both paths below, after QByteArray has taken its own copy.
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
    if (!buffer || error) {
        std::free(buffer);
        return std::nullopt;
    }
    QByteArray bytes(static_cast<const char*>(buffer), qsizetype(length));
    std::free(buffer);
    return bytes;
}

}  // namespace WallpaperPng
