#pragma once

#include "model/Look.h"

#include <QString>

#include <vector>

// Which shader program a pass is drawn with. A look drawn in cells needs a
// field program (its pattern's code, and for the dithers that give a cell one
// colour the step from value to level) and a main program (its dither's code);
// a look drawn without cells (cell size 1) needs one direct program that holds
// both. No program holds two looks, so a blend needs no program of its own.
struct ProgramKey {
    enum class Kind : int { field, main, direct };
    Kind kind = Kind::field;
    int pattern = -1;     // field and direct programs
    int dither = -1;      // main and direct programs
    bool levels = false;  // a field program that stores each cell's level

    static ProgramKey field(Pattern pattern, bool levels) { return {Kind::field, int(pattern), -1, levels}; }
    static ProgramKey main(Dither dither) { return {Kind::main, -1, int(dither), false}; }
    static ProgramKey direct(Pattern pattern, Dither dither) { return {Kind::direct, int(pattern), int(dither), false}; }

    // The fragment shader and the #define lines it is built with.
    QString fragmentFile() const;
    QString defines() const;
    // "field flow", "main bayer8", "direct flow smooth": for messages and
    // benchmarks.
    QString name() const;

    friend bool operator==(const ProgramKey& a, const ProgramKey& b) {
        return a.kind == b.kind && a.pattern == b.pattern && a.dither == b.dither && a.levels == b.levels;
    }
    friend bool operator!=(const ProgramKey& a, const ProgramKey& b) { return !(a == b); }
    friend bool operator<(const ProgramKey& a, const ProgramKey& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.pattern != b.pattern) return a.pattern < b.pattern;
        if (a.dither != b.dither) return a.dither < b.dither;
        return a.levels < b.levels;
    }
};

// Whether a dither gives every cell one colour: its field stores levels.
bool levelPerCell(Dither dither);
// The programs that draw a look at a cell size: field and main above 1, direct
// at 1 or less.
std::vector<ProgramKey> programsOf(const Look& look, float cellSize);
// The programs of a frame (Renderer::encode's arguments): look B's, and look
// A's too while the blend is below 1.
std::vector<ProgramKey> programsOf(const Look& lookA, const Look& lookB, double width, double height, float blend,
                                   float referenceWidth);
// The programs a session is likely to ask for: both field programs of every
// pattern, the main program of every dither, and the direct programs of the
// looks that never have cells (the smooth dither of flow to weave).
std::vector<ProgramKey> likelyPrograms();
// Adds `key` to `keys` unless it is there already.
void addProgram(std::vector<ProgramKey>& keys, const ProgramKey& key);
