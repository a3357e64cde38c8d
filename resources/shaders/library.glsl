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
// with masked lanes, even when the condition is uniform, and compiles what it
// is given for hundreds of milliseconds. A program for one pattern says so
// before including this file:
//   #define PATTERN n   (raw value of the pattern of the look at base 42)
// Then only that pattern's code is read and compiled in. Without it every
// pattern is compiled in and chosen at run time.

#include "noise.glsl"
#include "shapes.glsl"
#include "frame.glsl"

// Flow is pattern 0 and stands in for values that name no pattern.
#if !defined(PATTERN) || PATTERN < 1 || PATTERN > 35
#define PATTERN_FLOW 1
#endif

#if defined(PATTERN_FLOW)
#include "patterns/flow.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 1
#include "patterns/mesh.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 2
#include "patterns/plasma.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 3
#include "patterns/ripple.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 4
#include "patterns/aurora.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 5
#include "patterns/cells.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 6
#include "patterns/topo.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 7
#include "patterns/image.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 8
#include "patterns/whorl.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 9
#include "patterns/sonar.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 10
#include "patterns/mosh.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 11
#include "patterns/weave.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 12
#include "patterns/silk.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 13
#include "patterns/metal.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 14
#include "patterns/beams.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 15
#include "patterns/halo.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 16
#include "patterns/ribbon.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 17
#include "patterns/curtain.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 18
#include "patterns/nova.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 19
#include "patterns/spotlight.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 20
#include "patterns/exposure.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 21
#include "patterns/planet.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 22
#include "patterns/tiles.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 23
#include "patterns/orbit.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 24
#include "patterns/dawn.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 25
#include "patterns/threads.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 26
#include "patterns/fold.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 27
#include "patterns/swell.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 28
#include "patterns/smoke.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 29
#include "patterns/blobs.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 30
#include "patterns/gem.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 31
#include "patterns/fluted.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 32
#include "patterns/water.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 33
#include "patterns/spiral.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 34
#include "patterns/dots.glsl"
#endif
#if !defined(PATTERN) || PATTERN == 35
#include "patterns/neuro.glsl"
#endif

int patternOf(int base) {
#ifdef PATTERN
    if (base == 42) return PATTERN;
#endif
    return int(lookParam(base, 0) + 0.5);
}

float patternField(vec2 p, int base, sampler2D photo) {
    int pattern = patternOf(base);
#if !defined(PATTERN) || PATTERN == 7
    if (pattern == 7) return fieldImage(p, base, photo);
#endif
    Frame f = makeFrame(p, base);
    switch (pattern) {
#if !defined(PATTERN) || PATTERN == 1
    case 1: return fieldMesh(f);
#endif
#if !defined(PATTERN) || PATTERN == 2
    case 2: return fieldPlasma(f);
#endif
#if !defined(PATTERN) || PATTERN == 3
    case 3: return fieldRipple(f);
#endif
#if !defined(PATTERN) || PATTERN == 4
    case 4: return fieldAurora(f);
#endif
#if !defined(PATTERN) || PATTERN == 5
    case 5: return fieldCells(f);
#endif
#if !defined(PATTERN) || PATTERN == 6
    case 6: return fieldTopo(f);
#endif
#if !defined(PATTERN) || PATTERN == 8
    case 8: return fieldWhorl(f);
#endif
#if !defined(PATTERN) || PATTERN == 9
    case 9: return fieldSonar(f);
#endif
#if !defined(PATTERN) || PATTERN == 10
    case 10: return fieldMosh(f);
#endif
#if !defined(PATTERN) || PATTERN == 11
    case 11: return fieldWeave(f);
#endif
#if !defined(PATTERN) || PATTERN == 12
    case 12: return fieldSilk(f);
#endif
#if !defined(PATTERN) || PATTERN == 13
    case 13: return fieldMetal(f);
#endif
#if !defined(PATTERN) || PATTERN == 14
    case 14: return fieldBeams(f);
#endif
#if !defined(PATTERN) || PATTERN == 15
    case 15: return fieldHalo(f);
#endif
#if !defined(PATTERN) || PATTERN == 16
    case 16: return fieldRibbon(f);
#endif
#if !defined(PATTERN) || PATTERN == 17
    case 17: return fieldCurtain(f);
#endif
#if !defined(PATTERN) || PATTERN == 18
    case 18: return fieldNova(f);
#endif
#if !defined(PATTERN) || PATTERN == 19
    case 19: return fieldSpotlight(f);
#endif
#if !defined(PATTERN) || PATTERN == 20
    case 20: return fieldExposure(f);
#endif
#if !defined(PATTERN) || PATTERN == 21
    case 21: return fieldPlanet(f);
#endif
#if !defined(PATTERN) || PATTERN == 22
    case 22: return fieldTiles(f);
#endif
#if !defined(PATTERN) || PATTERN == 23
    case 23: return fieldOrbit(f);
#endif
#if !defined(PATTERN) || PATTERN == 24
    case 24: return fieldDawn(f);
#endif
#if !defined(PATTERN) || PATTERN == 25
    case 25: return fieldThreads(f);
#endif
#if !defined(PATTERN) || PATTERN == 26
    case 26: return fieldFold(f);
#endif
#if !defined(PATTERN) || PATTERN == 27
    case 27: return fieldSwell(f);
#endif
#if !defined(PATTERN) || PATTERN == 28
    case 28: return fieldSmoke(f);
#endif
#if !defined(PATTERN) || PATTERN == 29
    case 29: return fieldBlobs(f);
#endif
#if !defined(PATTERN) || PATTERN == 30
    case 30: return fieldGem(f);
#endif
#if !defined(PATTERN) || PATTERN == 31
    case 31: return fieldFluted(f);
#endif
#if !defined(PATTERN) || PATTERN == 32
    case 32: return fieldWater(f);
#endif
#if !defined(PATTERN) || PATTERN == 33
    case 33: return fieldSpiral(f);
#endif
#if !defined(PATTERN) || PATTERN == 34
    case 34: return fieldDots(f);
#endif
#if !defined(PATTERN) || PATTERN == 35
    case 35: return fieldNeuro(f);
#endif
    default: break;
    }
#ifdef PATTERN_FLOW
    return fieldFlow(f);
#else
    return 0.0;
#endif
}
