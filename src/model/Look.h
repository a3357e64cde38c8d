#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class RandomSource;

// A colour: 0xRRGGBB in the low 24 bits; the top eight bits are ignored.
using Rgb = uint32_t;

// The procedural pattern of a look. Raw values are stored data.
enum class Pattern : int {
    flow, mesh, plasma, ripple, aurora, cells, topo, image, whorl, sonar, mosh, weave,
    silk, metal, beams, halo, ribbon, curtain, nova, spotlight, exposure, planet, tiles, orbit,
    dawn, threads, fold, swell, smoke, blobs, gem, fluted, water, spiral, dots, neuro,
};

// The dither mode of a look. Raw values are stored data.
enum class Dither : int { smooth, posterize, bayer4, bayer8, noise, halftone, lines, diamond, ascii, benday };

// The screen edge that carries the handle.
enum class Edge : int { left = 0, right = 1 };

namespace Patterns {
inline constexpr int count = 36;
// Every pattern in raw order.
const std::array<Pattern, count>& all();
// Display name ("Flow" ... "Neuro").
QString name(Pattern pattern);
// The editor's grid: every pattern but image in raw order, then image.
const std::vector<Pattern>& pickerOrder();
// The pattern with this raw value, none outside 0 ... 35.
std::optional<Pattern> fromRaw(int64_t raw);
}  // namespace Patterns

namespace Dithers {
inline constexpr int count = 10;
const std::array<Dither, count>& all();
// Display name ("Smooth", "Poster", ... "Benday").
QString name(Dither dither);
std::optional<Dither> fromRaw(int64_t raw);
}  // namespace Dithers

namespace Edges {
std::optional<Edge> fromRaw(int64_t raw);
}

// Everything that describes a wallpaper. A plain value; no field is clamped in
// memory.
struct Look {
    Pattern pattern = Pattern::flow;
    int64_t palette = 0;  // row of Palette::builtIn(), used modulo its size
    Dither dither = Dither::bayer8;
    float pixel = 8;
    float levels = 5;
    float scale = 1;
    float warp = 1;
    float speed = 0.35f;
    float contrast = 1.15f;
    float offset = 0;
    float grain = 0.04f;
    float vignette = 0.25f;
    bool invert = false;
    float seed = 12;
    std::optional<QString> imagePath;
    std::optional<std::vector<Rgb>> custom;

    // The pattern's name, a blank, then "Custom" or the palette row's name.
    QString title() const;

    // The 28 floats that describe this look to the GPU.
    static constexpr int uniformCount = 28;
    std::array<float, uniformCount> uniforms() const;

    // A random look keeping the given photo path, drawn from `random`.
    static Look random(const std::optional<QString>& imagePath);
    static Look random(const std::optional<QString>& imagePath, RandomSource& random);

    // JSON form. toJson fails (none) when a float is not finite; fromJson
    // fails when the data is not a readable look.
    std::optional<QByteArray> toJson() const;
    static std::optional<Look> fromJson(const QByteArray& data);

    friend bool operator==(const Look& a, const Look& b);
    friend bool operator!=(const Look& a, const Look& b) { return !(a == b); }
};

// A saved look with a name and its still-or-animated choice.
struct Preset {
    QUuid id;
    QString name;
    Look look;
    bool motion = true;

    std::optional<QByteArray> toJson() const;
    static std::optional<Preset> fromJson(const QByteArray& data);

    friend bool operator==(const Preset& a, const Preset& b);
    friend bool operator!=(const Preset& a, const Preset& b) { return !(a == b); }
};

// JSON arrays of looks, presets and user palettes, as the store keeps them.
// Reading fails as a whole when any element is unreadable.
namespace LookCoding {
std::optional<QByteArray> encodeLooks(const std::vector<Look>& looks);
std::optional<std::vector<Look>> decodeLooks(const QByteArray& data);
std::optional<QByteArray> encodePresets(const std::vector<Preset>& presets);
std::optional<std::vector<Preset>> decodePresets(const QByteArray& data);
QByteArray encodePalettes(const std::vector<std::vector<Rgb>>& palettes);
std::optional<std::vector<std::vector<Rgb>>> decodePalettes(const QByteArray& data);
}  // namespace LookCoding

// Hashing that agrees with equality over every field.
size_t qHash(const Look& look, size_t seed = 0) noexcept;
size_t qHash(const Preset& preset, size_t seed = 0) noexcept;

template <>
struct std::hash<Look> {
    size_t operator()(const Look& look) const noexcept { return qHash(look); }
};
template <>
struct std::hash<Preset> {
    size_t operator()(const Preset& preset) const noexcept { return qHash(preset); }
};
