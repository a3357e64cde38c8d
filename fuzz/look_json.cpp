// Feeds arbitrary bytes to every reader of the stored look forms. Whatever
// reads must write back out and read again to the same value, every float
// bit for bit.
#include "model/Look.h"

#include <bit>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool identical(const Look& a, const Look& b) {
    const float Look::*fields[] = {&Look::pixel,    &Look::levels, &Look::scale,  &Look::warp,
                                   &Look::speed,    &Look::contrast, &Look::offset, &Look::grain,
                                   &Look::vignette, &Look::seed};
    for (const float Look::*field : fields)
        if (std::bit_cast<uint32_t>(a.*field) != std::bit_cast<uint32_t>(b.*field))
            return false;
    return a == b && qHash(a) == qHash(b) && a.imagePath == b.imagePath;
}

void checkLook(const Look& look) {
    require(look.palette >= 0 && look.speed >= 0.01f);
    // Both only read the catalogue; they must not fault on any readable look.
    (void)look.title();
    (void)look.uniforms();
    const auto json = look.toJson();
    require(json.has_value());  // read floats are always finite
    const auto back = Look::fromJson(*json);
    require(back && identical(*back, look));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto look = Look::fromJson(bytes))
        checkLook(*look);

    if (const auto preset = Preset::fromJson(bytes)) {
        checkLook(preset->look);
        const auto back = Preset::fromJson(*preset->toJson());
        require(back && *back == *preset && back->name == preset->name && identical(back->look, preset->look));
    }

    if (const auto looks = LookCoding::decodeLooks(bytes)) {
        const auto back = LookCoding::decodeLooks(*LookCoding::encodeLooks(*looks));
        require(back && back->size() == looks->size());
        for (size_t i = 0; i < looks->size(); ++i)
            require(identical((*back)[i], (*looks)[i]));
    }

    if (const auto presets = LookCoding::decodePresets(bytes)) {
        const auto back = LookCoding::decodePresets(*LookCoding::encodePresets(*presets));
        require(back && *back == *presets);
    }

    if (const auto palettes = LookCoding::decodePalettes(bytes)) {
        const auto back = LookCoding::decodePalettes(LookCoding::encodePalettes(*palettes));
        require(back && *back == *palettes);
    }
    return 0;
}
