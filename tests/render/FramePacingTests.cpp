// Frame plans, frame rates, the GPU ladder and the animation clocks.
#include "render/FramePlan.h"

#include "platform/VirtualTime.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Source = Renderer::Source;

// The rest of the look keeps its defaults, so in these plans only speed and seed vary.
Look lookWithSpeed(float speed, float seed = 12) {
    Look look;
    look.speed = speed;
    look.seed = seed;
    return look;
}

// Store-like inputs for one frame at `now`.
struct Scene {
    // The plans are compared by address, so it matters that these are separate objects, not that
    // their contents differ.
    Look look = lookWithSpeed(0.35f, 1);
    Look previous = lookWithSpeed(0.35f, 2);
    std::optional<Look> desktop;
    std::optional<Look> desktopPrevious;

    // The result points into this Scene, which therefore has to outlive it. Changing a look in the
    // scene afterwards also changes what the inputs refer to.
    FrameInputs inputs(Source source, double now) const {
        FrameInputs in;
        in.source = source;
        in.now = now;
        in.look = &look;
        in.previous = &previous;
        // For any `now` from 0 on, at least 10 seconds have passed, well beyond the 1.1 second
        // blend. A test that wants a running transition sets its own start.
        in.transitionStart = -10;
        // A null pointer stands for "no desktop look", the case in which the plan falls back to
        // the working look.
        in.desktop = desktop ? &*desktop : nullptr;
        in.desktopPrevious = desktopPrevious ? &*desktopPrevious : nullptr;
        in.desktopTransitionStart = -10;
        return in;
    }
};
}  // namespace

TEST(FrameRate, DesktopRateFollowsSpeedUnderTheCeiling) {
    struct Case {
        float speed;
        int64_t base;
        bool blending;
        int expected;
    };
    // The speed picks a step: 5 below 0.02, 10 from 0.02, 15 from 0.06, 20 from 0.2 and 30 from
    // 0.6. Blending lifts the result to at least 20, and the base caps it last: 0.05 while
    // blending at base 15 goes from 10 to 20 and ends at 15.
    const Case cases[] = {
        {0.35f, 30, false, 20}, {0.35f, 30, true, 20},  {0.01f, 30, false, 5},  {0.01f, 30, true, 20},
        {0.8f, 10, false, 10},  {0.8f, 10, true, 10},   {0.6f, 30, false, 30},  {0.5999f, 30, false, 20},
        // 0.06f lies just below 0.06: only a single-precision threshold keeps it at 15.
        {0.2f, 30, false, 20},  {0.19f, 30, false, 15}, {0.06f, 30, false, 15}, {0.059f, 30, false, 10},
        {0.02f, 30, false, 10}, {0.019f, 30, false, 5}, {0.8f, 20, false, 20},  {0.05f, 15, true, 15},
        {0.0f, 30, false, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacing::desktopFrameRate(c.speed, c.base, c.blending), c.expected)
            << "speed " << c.speed << " base " << c.base << " blending " << c.blending;
}

TEST(FramePlan, PerSourceChoices) {
    Scene scene;
    // Speeds 0.8 and 0.1 differ from each other and from the working look's 0.35, so the speed and
    // rate checks tell which look was read.
    scene.desktop = lookWithSpeed(0.8f, 3);
    scene.desktopPrevious = lookWithSpeed(0.1f, 4);

    FrameInputs editor = scene.inputs(Source::editor, 100);
    FramePlan plan = FramePacing::plan(editor);
    EXPECT_EQ(plan.lookB, &scene.look);
    EXPECT_EQ(plan.lookA, &scene.previous);
    EXPECT_FLOAT_EQ(plan.speed, 0.35f);
    EXPECT_EQ(plan.fps, 60);
    EXPECT_EQ(plan.referenceWidth, 1512);
    // The transition began 110 seconds earlier, so only look B shows.
    EXPECT_EQ(plan.blend, 1);

    FrameInputs desktop = scene.inputs(Source::desktop, 100);
    plan = FramePacing::plan(desktop);
    EXPECT_EQ(plan.lookB, &*scene.desktop);
    EXPECT_EQ(plan.lookA, &*scene.desktopPrevious);
    EXPECT_EQ(plan.speed, 0) << "a still desktop keeps its phase";
    EXPECT_EQ(plan.fps, 30) << "the shown look's speed decides the rate even when still";
    // The desktop's phase moves only with this flag set; the look's own speed of 0.8 then comes
    // through unchanged.
    desktop.appliedMotion = true;
    EXPECT_FLOAT_EQ(FramePacing::plan(desktop).speed, 0.8f);

    // The miniature shows the desktop's look but ignores appliedMotion: its speed is 0.8 with the
    // flag left alone.
    FrameInputs thumb = scene.inputs(Source::thumb, 100);
    plan = FramePacing::plan(thumb);
    EXPECT_EQ(plan.lookB, &*scene.desktop);
    EXPECT_EQ(plan.referenceWidth, 520);
    EXPECT_FLOAT_EQ(plan.speed, 0.8f);
    EXPECT_EQ(plan.fps, 1);
}

TEST(FramePlan, WithoutADesktopLookTheWorkingLookShowsBlendedFromItself) {
    Scene scene;
    scene.look = lookWithSpeed(0.05f);
    // `scene.previous` is set, yet must not be used: it belongs to the working look's own
    // transition. With both looks the same, any blend value gives the same picture.
    for (Source source : {Source::desktop, Source::thumb}) {
        const FramePlan plan = FramePacing::plan(scene.inputs(source, 5));
        EXPECT_EQ(plan.lookB, &scene.look);
        EXPECT_EQ(plan.lookA, &scene.look);
    }
    // The working look's 0.05 is raised to a floor of 0.2 for the miniature. The test above, at
    // 0.8, shows that faster looks pass unchanged.
    EXPECT_FLOAT_EQ(FramePacing::plan(scene.inputs(Source::thumb, 5)).speed, 0.2f) << "the miniature never crawls";
}

TEST(FramePlan, BlendRunsOverOnePointOneSeconds) {
    Scene scene;
    FrameInputs in = scene.inputs(Source::editor, 0);
    // 0.55 of 1.1 seconds is half way. A time before the start is held at 0 and one after the end
    // at 1, so a clock slightly behind the start cannot give a negative blend.
    const std::pair<double, float> cases[] = {{-0.5, 0}, {0, 0}, {0.55, 0.5f}, {1.1, 1}, {4, 1}};
    for (const auto& [elapsed, expected] : cases) {
        in.now = in.transitionStart + elapsed;
        EXPECT_NEAR(FramePacing::plan(in).blend, expected, 1e-6) << elapsed;
    }
    in.reduceMotion = true;
    // At 0.2 seconds the blend would still be under way, so a 1 here can only come from Reduce
    // Motion.
    in.now = in.transitionStart + 0.2;
    EXPECT_EQ(FramePacing::plan(in).blend, 1) << "Reduce Motion skips the cross-fade";
}

TEST(FramePlan, FrozenEditorIdlesAfterItsBlend) {
    Scene scene;
    FrameInputs in = scene.inputs(Source::editor, 0);
    in.frozen = true;
    in.transitionStart = 50;
    // The full rate lasts until about 1.2 seconds, a margin beyond the blend's 1.1, so frames
    // still come quickly when the blend reaches its end. After that a still picture needs only 6 a
    // second. The speed is 0 throughout, even while blending.
    const std::pair<double, int> cases[] = {{0.5, 60}, {1.15, 60}, {1.19, 60}, {1.21, 6}, {30, 6}};
    for (const auto& [elapsed, fps] : cases) {
        in.now = 50 + elapsed;
        const FramePlan plan = FramePacing::plan(in);
        EXPECT_EQ(plan.fps, fps) << elapsed;
        EXPECT_EQ(plan.speed, 0);
    }
    // `now` is still 30 seconds past the start, so the return to 60 comes from unfreezing and not
    // from a transition.
    in.frozen = false;
    EXPECT_EQ(FramePacing::plan(in).fps, 60);
}

TEST(FramePlan, DesktopRateRisesDuringATransition) {
    Scene scene;
    scene.desktop = lookWithSpeed(0.01f);
    FrameInputs in = scene.inputs(Source::desktop, 0);
    // Only the desktop's own start is moved. The editor's stays at -10 and is long over at 10.5,
    // so a plan that read the wrong one would stay at 5.
    in.desktopTransitionStart = 10;
    in.now = 10.5;
    EXPECT_EQ(FramePacing::plan(in).fps, 20);
    in.now = 11.2;
    EXPECT_EQ(FramePacing::plan(in).fps, 5);
    // The lift to 20 does not break the GPU ladder's ceiling: with a base of 15 the blending
    // desktop gets 15.
    in.baseFPS = 15;
    in.now = 10.5;
    EXPECT_EQ(FramePacing::plan(in).fps, 15);
}

TEST(FramePlan, ThumbRateAndClock) {
    Scene scene;
    struct Case {
        bool visible;
        EdgePanelState edge;
        int fps;
    };
    // 12 frames need a visible window together with either hovering or a panel out of handle mode.
    // All else gets 1, and a hidden window gets 1 even while hovered.
    const Case cases[] = {
        {true, {true, false}, 1},  {true, {true, true}, 12},   {true, {false, false}, 12},
        {false, {false, true}, 1}, {false, {true, false}, 1},
    };
    for (const Case& c : cases) {
        FrameInputs in = scene.inputs(Source::thumb, 3);
        in.windowVisible = c.visible;
        in.edge = c.edge;
        EXPECT_EQ(FramePacing::plan(in).fps, c.fps) << c.visible << c.edge.handleMode << c.edge.hovering;
    }
    FrameInputs in = scene.inputs(Source::thumb, 3);
    in.reduceMotion = true;
    EXPECT_EQ(FramePacing::plan(in).speed, 0) << "Reduce Motion stops the miniature's clock";
    // Reduce Motion stops the clock of the miniature alone; for the editor, standing still is the
    // separate `frozen` input.
    FrameInputs editor = scene.inputs(Source::editor, 3);
    editor.reduceMotion = true;
    EXPECT_FLOAT_EQ(FramePacing::plan(editor).speed, 0.35f) << "but not the editor's";
}

TEST(FramePlan, EditorReferenceWidthShrinksWithThePreview) {
    EXPECT_EQ(FramePacing::editorReferenceWidth(std::nullopt, 500), 1512);
    EXPECT_EQ(FramePacing::editorReferenceWidth(3024.0, 0), 1512);
    EXPECT_EQ(FramePacing::editorReferenceWidth(0.0, 500), 1512);
    // The preview is a fifth of the screen, 604.8 of 3024 pixels, so the reference is a fifth of
    // 1512, or 302.4. An unknown or zero screen and a zero preview, above, fall back to 1512
    // instead of dividing by zero or giving 0.
    EXPECT_FLOAT_EQ(FramePacing::editorReferenceWidth(3024.0, 3024.0 / 5), 1512.0f / 5);
    EXPECT_EQ(FramePacing::editorReferenceWidth(3024.0, 5000), 1512) << "never above the desktop's";
}

TEST(GpuLadder, HysteresisBetweenThirtyTwentyFifteenAndTen) {
    struct Case {
        int64_t base;
        double ms;
        int64_t expected;
    };
    // The limits for going down and up lie apart, so a steady load cannot flip the rate: 20 ms
    // holds a base of 30 at 30 and a base of 20 at 20. One call moves one rung at most. Bases off
    // the ladder are also brought onto it: 40 at 100 ms gives 20, not 10.
    const Case cases[] = {
        {30, 27, 20}, {30, 26, 30},  {30, 5, 30},   {20, 27, 20}, {20, 15.9, 30}, {20, 16, 20}, {20, 40.5, 15},
        {15, 54, 15}, {15, 56, 10},  {15, 29, 20},  {10, 46, 10}, {10, 44, 15},   {10, 500, 10}, {25, 10, 30},
        {17, 60, 10}, {40, 100, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacing::tunedBaseFPS(c.base, c.ms), c.expected) << c.base << " at " << c.ms << " ms";
}

TEST(GpuLadder, SmoothedSamplesMoveTheRenderer) {
    Renderer renderer(Source::desktop);
    // Each sample is averaged with the value so far, which starts at 0: (0 + 54) / 2 is 27, just
    // enough to leave 30.
    renderer.recordGPUTime(54);  // smoothed 27
    EXPECT_DOUBLE_EQ(renderer.gpuMilliseconds, 27);
    EXPECT_EQ(renderer.baseFPS, 20);
    // A NaN let into the average would stay there for good, since every later average would be NaN
    // too.
    for (double broken : {0.0, -3.0, 1000.5, std::nan("")}) renderer.recordGPUTime(broken);
    EXPECT_DOUBLE_EQ(renderer.gpuMilliseconds, 27) << "broken samples are dropped";
    // (27 + 5) / 2 is 16, which is not below the limit for going up, so one quick frame does not
    // raise the rate. The next, (16 + 5) / 2, does.
    renderer.recordGPUTime(5);  // 16
    EXPECT_EQ(renderer.baseFPS, 20);
    renderer.recordGPUTime(5);  // 10.5
    EXPECT_EQ(renderer.baseFPS, 30);
}

TEST(AnimationClock, AdvancesAreCappedAndWrap) {
    struct Case {
        double phase, dt;
        float speed;
        Source source;
        double expected;
    };
    const double wrap = Renderer::phaseWrap;
    // A gap counts for at most 0.25 seconds in the editor and on the desktop, so 10 seconds at 0.5
    // add 0.125; the miniature, drawn as rarely as once a second, is allowed 1.1 and adds 0.55. A
    // negative gap or a NaN speed leaves the phase as it was.
    const Case cases[] = {
        {0, 10, 0.5f, Source::editor, 0.125},     {0, 10, 0.5f, Source::desktop, 0.125},
        {0, 10, 0.5f, Source::thumb, 0.55},       {1, 0.1, 0.5f, Source::editor, 1.05},
        {6433.9, 0.25, 0.8f, Source::editor, 6434.1 - wrap}, {3, -1, 1.0f, Source::editor, 3},
        {2, 0.1, std::nanf(""), Source::editor, 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FramePacing::advancedPhase(c.phase, c.dt, c.speed, c.source), c.expected, 1e-6)
            << c.phase << " + " << c.dt << " x " << c.speed;
    // The table's wrap case uses phaseWrap itself and would hold for other values of it too. This
    // fixed number pins it: 6434.1 has to come down to about 0.12.
    EXPECT_NEAR(FramePacing::advancedPhase(6433.9, 0.25, 0.8f, Source::editor), 0.12, 0.01);
}

TEST(AnimationClock, SourcesShareOnePhaseAdvancedByTheTimeSinceEitherAdvance) {
    VirtualTime time(500);
    VirtualTime::Scope scope(time);
    // Phases and times are shared by all renderers in the process, so they are cleared before the
    // clock is first read under virtual time.
    Renderer::resetSharedState();
    Renderer::lastTimes();  // first touch at 500
    time.advance(0.1);
    Renderer::advanceClock(1.0f, Source::desktop);  // screen 1
    time.advance(0.05);
    Renderer::advanceClock(1.0f, Source::desktop);  // screen 2, 0.05 s later
    // 0.1 plus 0.05. If each screen counted from its own last frame, the second would add 0.15 and
    // the phase would run ahead to 0.25.
    EXPECT_NEAR(Renderer::phases()[int(Source::desktop)], 0.15, 1e-9);
    EXPECT_EQ(Renderer::phases()[int(Source::editor)], 0);
    time.advance(10);
    Renderer::advanceClock(1.0f, Source::editor);
    EXPECT_NEAR(Renderer::phases()[int(Source::editor)], 0.25, 1e-9) << "the first frame moves by the capped gap";
    // Clears the shared times once more, so that no later test measures a gap from this test's
    // virtual clock.
    Renderer::resetSharedState();
}
