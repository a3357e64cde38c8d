/*
 * Supplies the names, ordering and raw-value conversion of the look's enums, and the equality and
 * hashing of looks and presets. Enum cases are treated as the numbers 0 to count - 1, which index
 * the name tables and are range-checked when they come from outside. Equality and hash belong
 * together: whatever operator== treats as equal, texts in different Unicode forms and the two
 * zeros included, has to hash alike, so a field added to one needs attention in the other.
 */
#include "model/Look.h"

#include "model/Palette.h"

#include <QHashFunctions>

#include <bit>

namespace {

const std::array<QString, Patterns::count>& patternNames() {
    // Indexed by the raw value of the pattern, so the order here must follow the enum. A missing
    // entry would still compile and leave an empty name at the end.
    static const std::array<QString, Patterns::count> names = {
        QStringLiteral("Flow"),    QStringLiteral("Mesh"),      QStringLiteral("Plasma"),
        QStringLiteral("Ripple"),  QStringLiteral("Aurora"),    QStringLiteral("Cells"),
        QStringLiteral("Topo"),    QStringLiteral("Image"),     QStringLiteral("Whorl"),
        QStringLiteral("Sonar"),   QStringLiteral("Mosh"),      QStringLiteral("Weave"),
        QStringLiteral("Silk"),    QStringLiteral("Metal"),     QStringLiteral("Beams"),
        QStringLiteral("Halo"),    QStringLiteral("Ribbon"),    QStringLiteral("Curtain"),
        QStringLiteral("Nova"),    QStringLiteral("Spotlight"), QStringLiteral("Exposure"),
        QStringLiteral("Planet"),  QStringLiteral("Tiles"),     QStringLiteral("Orbit"),
        QStringLiteral("Dawn"),    QStringLiteral("Threads"),   QStringLiteral("Fold"),
        QStringLiteral("Swell"),   QStringLiteral("Smoke"),     QStringLiteral("Blobs"),
        QStringLiteral("Gem"),     QStringLiteral("Fluted"),    QStringLiteral("Water"),
        QStringLiteral("Spiral"),  QStringLiteral("Dots"),      QStringLiteral("Neuro"),
    };
    return names;
}

const std::array<QString, Dithers::count>& ditherNames() {
    // Like the pattern names, in the order of the enum's raw values.
    static const std::array<QString, Dithers::count> names = {
        QStringLiteral("Smooth"),  QStringLiteral("Poster"),   QStringLiteral("Bayer 4"),
        QStringLiteral("Bayer 8"), QStringLiteral("Noise"),    QStringLiteral("Halftone"),
        QStringLiteral("Lines"),   QStringLiteral("Diamond"),  QStringLiteral("ASCII"),
        QStringLiteral("Benday"),
    };
    return names;
}

// Texts compare by canonical equivalence, so a path or name typed in composed
// and decomposed form is the same text.
bool sameText(const QString& a, const QString& b) {
    // Identical strings are settled here, without the cost of normalising both.
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// Feeds values into one running hash, in order.
class Hasher {
public:
    // Each step passes the hash so far as the seed of the next, so the same values in another
    // order give another result.
    explicit Hasher(size_t seed) : h_(seed) {}
    void word(uint64_t v) { h_ = ::qHash(quint64(v), h_); }
    void byte(uint8_t v) { h_ = ::qHash(quint8(v), h_); }
    // A float by its bit pattern; negative zero hashes as zero, as the two are equal.
    void number(float v) { h_ = ::qHash(quint32(v == 0.0f ? 0u : std::bit_cast<uint32_t>(v)), h_); }
    // Normalised to the same form as in sameText(), or equal texts could hash differently.
    void text(const QString& s) { h_ = ::qHash(s.normalized(QString::NormalizationForm_C), h_); }
    size_t value() const { return h_; }

private:
    size_t h_;
};

// Covers the same fields as the comparison of looks. Shared by both qHash functions, so a preset's
// look goes into its hash field by field.
void hashLook(Hasher& hasher, const Look& look) {
    hasher.word(uint64_t(look.pattern));
    hasher.word(uint64_t(look.palette));
    hasher.word(uint64_t(look.dither));
    for (float v : {look.pixel, look.levels, look.scale, look.warp, look.speed, look.contrast, look.offset,
                    look.grain, look.vignette})
        hasher.number(v);
    hasher.byte(look.invert ? 1 : 0);
    hasher.number(look.seed);
    // The leading 1 or 0 tells a missing path from an empty one, which operator== also keeps
    // apart.
    if (look.imagePath) {
        hasher.byte(1);
        hasher.text(*look.imagePath);
    } else {
        hasher.byte(0);
    }
    if (look.custom) {
        hasher.byte(1);
        // The length goes in before the colours, which marks where the list ends and separates an
        // empty custom palette from none.
        hasher.word(look.custom->size());
        for (Rgb colour : *look.custom)
            hasher.word(colour);
    } else {
        hasher.byte(0);
    }
}

template <typename Case, int count>
std::array<Case, count> casesInRawOrder() {
    // Relies on raw values without gaps, starting at 0; a gap would put values into the list that
    // name no case.
    std::array<Case, count> list{};
    for (int raw = 0; raw < count; ++raw)
        list[raw] = Case(raw);
    return list;
}

template <typename Case, int count>
std::optional<Case> caseFromRaw(int64_t raw) {
    // Checked on the full 64 bits before the cast, so a large stored number cannot be cut down to
    // a valid case. For a count of 2, the values 0 and 1 pass, while -1 and 2 give none.
    if (raw < 0 || raw >= count)
        return std::nullopt;
    return Case(raw);
}

}  // namespace

namespace Patterns {

const std::array<Pattern, count>& all() {
    static const auto patterns = casesInRawOrder<Pattern, count>();
    return patterns;
}

QString name(Pattern pattern) {
    // at() throws for a value outside the table instead of reading past it.
    return patternNames().at(size_t(pattern));
}

const std::vector<Pattern>& pickerOrder() {
    // Built on first use and then shared. Image is skipped in the loop and appended, so the
    // patterns that follow it in raw order each move up one place.
    static const std::vector<Pattern> order = [] {
        std::vector<Pattern> list;
        list.reserve(count);
        for (Pattern p : all())
            if (p != Pattern::image)
                list.push_back(p);
        list.push_back(Pattern::image);
        return list;
    }();
    return order;
}

std::optional<Pattern> fromRaw(int64_t raw) {
    return caseFromRaw<Pattern, count>(raw);
}

}  // namespace Patterns

namespace Dithers {

const std::array<Dither, count>& all() {
    static const auto dithers = casesInRawOrder<Dither, count>();
    return dithers;
}

QString name(Dither dither) {
    return ditherNames().at(size_t(dither));
}

std::optional<Dither> fromRaw(int64_t raw) {
    return caseFromRaw<Dither, count>(raw);
}

}  // namespace Dithers

namespace Edges {

std::optional<Edge> fromRaw(int64_t raw) {
    // The number of edges is written out here, so a further case would be refused until this 2 is
    // raised.
    return caseFromRaw<Edge, 2>(raw);
}

}  // namespace Edges

QString Look::title() const {
    // Custom colours take precedence: the palette's name is used only without them, so a Flow look
    // with its own colours is titled "Flow Custom".
    const QString colours = custom ? QStringLiteral("Custom") : Palette::row(palette).name;
    return Patterns::name(pattern) + QLatin1Char(' ') + colours;
}

// The palette counts even when custom colours are set, so two looks with the same custom list but
// different palettes are unequal. A look holding a NaN is not even equal to itself.
bool operator==(const Look& a, const Look& b) {
    if (a.pattern != b.pattern || a.palette != b.palette || a.dither != b.dither)
        return false;
    // Plain float comparison: 0 equals -0, NaN equals nothing.
    if (a.pixel != b.pixel || a.levels != b.levels || a.scale != b.scale || a.warp != b.warp ||
        a.speed != b.speed || a.contrast != b.contrast || a.offset != b.offset || a.grain != b.grain ||
        a.vignette != b.vignette)
        return false;
    if (a.invert != b.invert || a.seed != b.seed)
        return false;
    // Settles the case of only one path being set, so that below both can be dereferenced once the
    // first is known to exist.
    if (a.imagePath.has_value() != b.imagePath.has_value())
        return false;
    if (a.imagePath && !sameText(*a.imagePath, *b.imagePath))
        return false;
    // Compares presence first, then the colours in order.
    return a.custom == b.custom;
}

bool operator==(const Preset& a, const Preset& b) {
    return a.id == b.id && sameText(a.name, b.name) && a.look == b.look && a.motion == b.motion;
}

// The seed starts the chain, so it affects every later step.
size_t qHash(const Look& look, size_t seed) noexcept {
    Hasher hasher(seed);
    hashLook(hasher, look);
    return hasher.value();
}

size_t qHash(const Preset& preset, size_t seed) noexcept {
    Hasher hasher(seed);
    // The id is reduced to a hash of its own first, then fed into the chain like any other number.
    hasher.word(::qHash(preset.id));
    hasher.text(preset.name);
    hashLook(hasher, preset.look);
    hasher.byte(preset.motion ? 1 : 0);
    return hasher.value();
}
