/*
 * Builds a fixed table of named looks on first use and answers lookups by name or by look. Both
 * lookups walk it in order through starterBowls(), so the first match wins. The table is static
 * and const, so pointers from bowlWithId stay good until the program exits.
 */
#include "onboarding/StarterBowls.h"

#include "model/Palette.h"

namespace {

Bowl makeBowl(const char* id, Pattern pattern, int64_t palette, Dither dither, float pixel) {
    Look look;
    look.pattern = pattern;
    look.palette = palette;
    look.dither = dither;
    look.pixel = pixel;
    // Counts the colours of the chosen palette row, so a row of five colours gives levels 5.0.
    look.levels = float(Palette::row(palette).hex.size());
    return {QString::fromUtf8(id), look};
}

}  // namespace

const std::vector<Bowl>& starterBowls() {
    static const std::vector<Bowl> bowls = {
        makeBowl("Tomato Bisque", Pattern::flow, 0, Dither::bayer8, 8),
        makeBowl("Miso Tide", Pattern::ripple, 1, Dither::halftone, 10),
        makeBowl("Borscht", Pattern::mesh, 3, Dither::bayer4, 6),
        makeBowl("Green Curry", Pattern::topo, 4, Dither::posterize, 5),
        makeBowl("Split Pea", Pattern::cells, 9, Dither::bayer8, 10),
        makeBowl("Clam Chowder", Pattern::aurora, 8, Dither::noise, 6),
    };
    return bowls;
}

const Bowl* bowlWithId(const QString& id) {
    for (const Bowl& bowl : starterBowls()) {
        if (bowl.id == id)
            return &bowl;
    }
    return nullptr;
}

QString bowlCaption(const Look& look) {
    for (const Bowl& bowl : starterBowls()) {
        // Dither, pixel and levels are not compared, so changing them keeps the caption.
        if (bowl.look.pattern == look.pattern && bowl.look.palette == look.palette)
            return bowl.id;
    }
    return {};
}
