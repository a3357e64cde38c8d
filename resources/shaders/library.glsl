// The pattern library: the field value of a look's pattern at a point.
//
// float patternField(vec2 p, int base, sampler2D photo)
//   p     sample position in target pixels, top-left origin (a cell's centre,
//         or a pixel's centre when the look draws without cells)
//   base  where the look's 28-float block starts in the parameter block
//         (14 for look A, 42 for look B)
//   photo the look's photo texture (the placeholder when it has none)
// returns a value from 0 to 1 that the main pass maps through the palette.
//
// Each pattern is one short function in patterns/, built on the shared noise,
// shape and frame helpers. Every use of the phase is periodic in its 2048 pi
// wrap: angular rates are multiples of 1/1024 and noise drifts along circles.
//
// Software GL (llvmpipe) runs both sides of branches and every case of a switch
// with masked lanes, even when the condition is uniform, so a program that
// knows its looks' patterns should say so before including this file:
//   #define PATTERN_A n   (raw value of look A's pattern)
//   #define PATTERN_B n   (look B's)
// Then only those patterns' code is compiled in (a fraction of the cost and of
// the compile time); -1 compiles none for that look (its field comes from a
// field target) and patternField gives 0 for it. Without them every pattern is
// compiled in and chosen at run time.

#include "noise.glsl"
#include "shapes.glsl"
#include "frame.glsl"

#include "patterns/flow.glsl"
#include "patterns/mesh.glsl"
#include "patterns/plasma.glsl"
#include "patterns/ripple.glsl"
#include "patterns/aurora.glsl"
#include "patterns/cells.glsl"
#include "patterns/topo.glsl"
#include "patterns/image.glsl"
#include "patterns/whorl.glsl"
#include "patterns/sonar.glsl"
#include "patterns/mosh.glsl"
#include "patterns/weave.glsl"
#include "patterns/silk.glsl"
#include "patterns/metal.glsl"
#include "patterns/beams.glsl"
#include "patterns/halo.glsl"
#include "patterns/ribbon.glsl"
#include "patterns/curtain.glsl"
#include "patterns/nova.glsl"
#include "patterns/spotlight.glsl"
#include "patterns/exposure.glsl"
#include "patterns/planet.glsl"
#include "patterns/tiles.glsl"
#include "patterns/orbit.glsl"
#include "patterns/dawn.glsl"
#include "patterns/threads.glsl"
#include "patterns/fold.glsl"
#include "patterns/swell.glsl"
#include "patterns/smoke.glsl"
#include "patterns/blobs.glsl"
#include "patterns/gem.glsl"
#include "patterns/fluted.glsl"
#include "patterns/water.glsl"
#include "patterns/spiral.glsl"
#include "patterns/dots.glsl"
#include "patterns/neuro.glsl"

int patternOf(int base) {
#ifdef PATTERN_A
    if (base == 14) return PATTERN_A;
#endif
#ifdef PATTERN_B
    if (base == 42) return PATTERN_B;
#endif
    return int(lookParam(base, 0) + 0.5);
}

float patternField(vec2 p, int base, sampler2D photo) {
    int pattern = patternOf(base);
    if (pattern < 0) return 0.0;
    if (pattern == 7) return fieldImage(p, base, photo);
    Frame f = makeFrame(p, base);
    switch (pattern) {
    case 1: return fieldMesh(f);
    case 2: return fieldPlasma(f);
    case 3: return fieldRipple(f);
    case 4: return fieldAurora(f);
    case 5: return fieldCells(f);
    case 6: return fieldTopo(f);
    case 8: return fieldWhorl(f);
    case 9: return fieldSonar(f);
    case 10: return fieldMosh(f);
    case 11: return fieldWeave(f);
    case 12: return fieldSilk(f);
    case 13: return fieldMetal(f);
    case 14: return fieldBeams(f);
    case 15: return fieldHalo(f);
    case 16: return fieldRibbon(f);
    case 17: return fieldCurtain(f);
    case 18: return fieldNova(f);
    case 19: return fieldSpotlight(f);
    case 20: return fieldExposure(f);
    case 21: return fieldPlanet(f);
    case 22: return fieldTiles(f);
    case 23: return fieldOrbit(f);
    case 24: return fieldDawn(f);
    case 25: return fieldThreads(f);
    case 26: return fieldFold(f);
    case 27: return fieldSwell(f);
    case 28: return fieldSmoke(f);
    case 29: return fieldBlobs(f);
    case 30: return fieldGem(f);
    case 31: return fieldFluted(f);
    case 32: return fieldWater(f);
    case 33: return fieldSpiral(f);
    case 34: return fieldDots(f);
    case 35: return fieldNeuro(f);
    default: return fieldFlow(f);
    }
}
