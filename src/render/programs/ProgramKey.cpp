/*
 * Maps looks to the keys of the programs that draw them, and a key to the shader file and #define
 * text it is built from. Cell size decides between one direct key and a field and main pair. Keys
 * hold only what changes the shader text, so looks that share a pattern or a dither can share
 * programs.
 */
#include "render/programs/ProgramKey.h"

#include "render/Renderer.h"

#include <algorithm>

QString ProgramKey::fragmentFile() const {
    return kind == Kind::field ? QStringLiteral("ffield.frag") : QStringLiteral("fmain.frag");
}

// Pattern 2 with levels gives FIELD_PASS 1, PATTERN 2 and FIELD_LEVELS 1; without levels the last
// name stays undefined rather than 0.
QString ProgramKey::defines() const {
    switch (kind) {
    case Kind::field:
        return QStringLiteral("#define FIELD_PASS 1\n#define PATTERN %1\n").arg(pattern) +
               (levels ? QStringLiteral("#define FIELD_LEVELS 1\n") : QString());
    case Kind::main:
        return QStringLiteral("#define DITHER %1\n").arg(dither);
    case Kind::direct:
        return QStringLiteral("#define DIRECT 1\n#define PATTERN %1\n#define DITHER %2\n").arg(pattern).arg(dither);
    }
    return {};
}

QString ProgramKey::name() const {
    // Lambdas, so that a field key's dither or a main key's pattern, both -1, is never looked up.
    auto patternName = [&] { return Patterns::name(Pattern(pattern)).toLower(); };
    auto ditherName = [&] { return Dithers::name(Dither(dither)).toLower().remove(QLatin1Char(' ')); };
    switch (kind) {
    case Kind::field:
        return QStringLiteral("field ") + patternName() + (levels ? QStringLiteral(" levels") : QString());
    case Kind::main:
        return QStringLiteral("main ") + ditherName();
    case Kind::direct:
        return QStringLiteral("direct ") + patternName() + QLatin1Char(' ') + ditherName();
    }
    return {};
}

// A dither not listed here gets a field program without levels.
bool levelPerCell(Dither dither) {
    return dither == Dither::posterize || dither == Dither::bayer4 || dither == Dither::bayer8 || dither == Dither::noise;
}

void addProgram(std::vector<ProgramKey>& keys, const ProgramKey& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

std::vector<ProgramKey> programsOf(const Look& look, float cellSize) {
    if (cellSize <= 1) return {ProgramKey::direct(look.pattern, look.dither)};
    return {ProgramKey::field(look.pattern, levelPerCell(look.dither)), ProgramKey::main(look.dither)};
}

std::vector<ProgramKey> programsOf(const Look& lookA, const Look& lookB, double width, double height, float blend,
                                   float referenceWidth) {
    // Each look has its own cell size, so one may be direct while the other uses cells. With both
    // in cells, one pattern, and bayer4 blending into bayer8, the field key is shared and three
    // keys remain.
    std::vector<ProgramKey> keys = programsOf(lookB, Renderer::cellSize(lookB, width, height, referenceWidth));
    if (blend < 1)
        for (const ProgramKey& key : programsOf(lookA, Renderer::cellSize(lookA, width, height, referenceWidth)))
            addProgram(keys, key);
    return keys;
}

std::vector<ProgramKey> likelyPrograms() {
    std::vector<ProgramKey> keys;
    for (Pattern pattern : Patterns::all())
        for (bool levels : {false, true}) keys.push_back(ProgramKey::field(pattern, levels));
    for (Dither dither : Dithers::all()) keys.push_back(ProgramKey::main(dither));
    for (Pattern pattern : Patterns::all()) {
        Look look;
        look.pattern = pattern;
        look.dither = Dither::smooth;
        // Asking the renderer keeps this list in step with its cell size rule.
        if (Renderer::cellSize(look, 1, 1, 1) <= 1) keys.push_back(ProgramKey::direct(pattern, Dither::smooth));
    }
    return keys;
}
