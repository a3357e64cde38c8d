// What the editor costs, the real editor in the real edge panel on this
// machine's OpenGL (llvmpipe under Xvfb):
//   - the first opening in a process with nothing compiled (an empty shader
//     cache folder), then openings with the shader programs built, with the
//     thumbnail cache cold and warm: open mode entered until the editor is
//     built and its first frame painted (a rendered preview frame and every
//     widget drawn), and until that frame is on the screen (which includes
//     the panel's 0.12 s fade-in delay);
//   - switching between Shape, Dither and Presets with warm thumbnails, to
//     the next painted frame;
//   - a knob drag step until the preview paints a frame of the changed look,
//     and the thumbnail renders during the drag;
//   - a tile tap until the preview paints the blend, and the largest gap
//     between preview frames during the 1.1 s blend;
//   - the editor open and idle for 30 s (CPU of one core);
//   - 200 openings and closings (resident memory);
//   - one preview frame's painting (the rounded picture and the chips).
// Needs an X server with OpenGL (xvfb-run). --keep-shader-cache uses the
// user's shader cache instead of an empty one for the first opening.
#include "BenchMain.h"
#include "editor/Editor.h"
#include "editor/EditorInstall.h"
#include "editor/EditorPreview.h"
#include "editor/EditorScrollArea.h"
#include "editor/ThumbnailCache.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Tile.h"
#include "editor/tabs/ShapeSection.h"
#include "editor/tabs/TileGrid.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/PointerSource.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "render/Wallpaper.h"
#include "shell/EdgeController.h"
#include "shell/EdgePanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Mode = EdgeState::Mode;

class StillPointer final : public PointerSource {
public:
    QPoint position() const override { return at; }
    QPoint at{-1000, -1000};
};

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// Counts the offscreen renders of the thumbnail cache.
int thumbnailBatches = 0;

// Records when the preview paints, and the frame it paints.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* view) : view_(view) { view->installEventFilter(this); }
    ~PaintWatch() override {
        if (view_)
            view_->removeEventFilter(this);
    }
    std::vector<double> times;  // ms on `clock`
    std::vector<qint64> frames;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            times.push_back(msSince(clock));
            frames.push_back(static_cast<PassthroughView*>(view_.data())->frame().cacheKey());
        }
        return false;
    }

private:
    QPointer<QWidget> view_;
};

// The program's edge panel with the editor, over a store of its own.
struct Panel {
    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    Store store{defaults};
    StillPointer pointer;
    std::unique_ptr<EdgeController> controller;

    Panel() {
        Renderer::setStore(&store);
        Wallpaper::setDataFolder(folder.filePath(QStringLiteral("data")));
        ThumbnailCache::shared().setRender([](const std::vector<Look>& looks, int width, int height, double time,
                                              bool useEditorPhase, const std::optional<Look>& from,
                                              float referenceWidth, float blend) {
            ++thumbnailBatches;
            return Renderer::renderImages(looks, width, height, time, useEditorPhase, from, referenceWidth, blend);
        }, ThumbnailCache::rendererReadiness());
        EdgeController::Environment environment;
        environment.store = &store;
        environment.pointer = &pointer;
        controller = std::make_unique<EdgeController>(environment);
        EdgeRoot::editorFactory() = makeEditorFactory(store, controller->state());
        controller->setInstalled(true);
        controller->install();
        runFor(0.5);
    }
    ~Panel() {
        close();
        EdgeRoot::editorFactory() = nullptr;
        controller->teardownPanel();
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ThumbnailCache::shared().setRender({});
        Renderer::setStore(nullptr);
    }
    Editor* editor() const {
        EdgePanel* panel = controller->panel();
        return panel ? qobject_cast<Editor*>(panel->root()->editor()) : nullptr;
    }
    PassthroughView* view() const {
        Editor* e = editor();
        return e && e->preview()->preview() ? &e->preview()->preview()->view() : nullptr;
    }

    struct Opening {
        double built = 0;     // setMode returned with the editor built
        double painted = 0;   // and its first frame rendered and every widget drawn
        double onScreen = 0;  // the preview's first frame painted in the panel
    };
    // Enters open mode and measures until the first frame.
    std::optional<Opening> open() {
        Opening opening;
        QElapsedTimer clock;
        clock.start();
        controller->setMode(Mode::open);
        opening.built = msSince(clock);
        Editor* e = editor();
        if (!e || !view())
            return std::nullopt;
        PaintWatch watch(view());
        view()->tick();
        e->grab();
        opening.painted = msSince(clock);
        // The grab painted once; the next paint is the panel's own.
        const size_t grabbed = watch.times.size();
        if (!runUntil([&] { return watch.times.size() > grabbed; }, 30))
            return std::nullopt;
        opening.onScreen = msSince(clock);
        return opening;
    }
    void close() {
        if (controller && controller->mode() != Mode::handle) {
            controller->setMode(Mode::handle);
            runUntil([this] { return !editor(); }, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

void reportOpening(benchmark::State& state, const Panel::Opening& opening) {
    state.SetIterationTime(opening.painted / 1000);
    state.counters["built_ms"] = opening.built;
    state.counters["first_frame_painted_ms"] = opening.painted;
    state.counters["on_screen_ms"] = opening.onScreen;
}

// Renders every pattern in the first dozen palettes and, on the dither
// tiles' subject, every dither, as thumbnails and as the preview draws them,
// so that the shader programs the benchmarks' tabs need exist (a program
// depends on more than the pattern: grain and vignette, the picture size).
void compilePrograms() {
    std::vector<Look> looks;
    for (int palette = 0; palette < 12; ++palette)
        for (Pattern pattern : Patterns::all()) {
            Look look;
            look.pattern = pattern;
            look.palette = palette;
            looks.push_back(look);
            looks.push_back(thumbnailKey(look));  // no grain or vignette: other programs
        }
    for (Dither dither : Dithers::all()) {
        Look look;
        look.pattern = Pattern::image;
        look.dither = dither;
        looks.push_back(thumbnailKey(look));
    }
    // At the thumbnails' size: a small picture draws its cells another way.
    Renderer::renderImages(looks, ThumbnailCache::width, ThumbnailCache::height, ThumbnailCache::phase, false,
                           std::nullopt, ThumbnailCache::referenceWidth, 1);
}

bool needsGl(benchmark::State& state) {
    if (Renderer::contextAvailable())
        return true;
    state.SkipWithError("needs OpenGL 3.3 on an X server");
    return false;
}

// The panel with the editor open, the shader programs built; none (and the
// benchmark skipped) where that cannot be had.
std::unique_ptr<Panel> openPanel(benchmark::State& state) {
    if (!needsGl(state))
        return nullptr;
    compilePrograms();
    auto panel = std::make_unique<Panel>();
    if (!panel->open()) {
        state.SkipWithError("the editor drew no frame");
        return nullptr;
    }
    return panel;
}

// The first opening of the process: no shader program built yet, the
// driver's shader cache empty (unless --keep-shader-cache).
void BM_FirstOpeningNothingCompiled(benchmark::State& state) {
    if (!needsGl(state))
        return;
    for (auto _ : state) {
        Panel panel;
        QElapsedTimer clock;
        clock.start();
        const std::optional<Panel::Opening> opening = panel.open();
        if (!opening) {
            state.SkipWithError("the editor drew no frame");
            return;
        }
        reportOpening(state, *opening);
        // The tiles' pictures arrive over the following turns; the event
        // loop's longest stall meanwhile says how long input waits.
        auto* shape = qobject_cast<TabSection*>(panel.editor()->section(Editor::Tab::shape));
        QTimer beat;
        double last = msSince(clock);
        double stall = 0;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            stall = std::max(stall, msSince(clock) - last);
            last = msSince(clock);
        });
        beat.start(10);
        runUntil([shape] { return shape->picturesPending() == 0; }, 120);
        state.counters["all_pictures_ms"] = msSince(clock);
        state.counters["longest_stall_ms"] = stall;
    }
}
BENCHMARK(BM_FirstOpeningNothingCompiled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Openings with the programs built; thumbnails:0 empties the thumbnail cache
// before each (and changes the palette, so nothing else is warm either),
// thumbnails:1 keeps it.
void BM_OpenEditor(benchmark::State& state) {
    if (!needsGl(state))
        return;
    compilePrograms();
    Panel panel;
    const bool warm = state.range(0) == 1;
    int palette = 0;
    // One opening first builds the live preview's programs.
    if (!panel.open())
        return state.SkipWithError("the editor drew no frame");
    panel.close();
    for (auto _ : state) {
        if (!warm) {
            ThumbnailCache::shared().clear();
            Look look = panel.store.look();
            look.palette = ++palette;
            panel.store.setLook(look);
        }
        const std::optional<Panel::Opening> opening = panel.open();
        if (!opening)
            return state.SkipWithError("the editor drew no frame");
        reportOpening(state, *opening);
        panel.close();
    }
}
BENCHMARK(BM_OpenEditor)->ArgName("thumbnails")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Shape → Dither → Presets → Shape ..., each tab shown once before, to the
// next painted frame.
void BM_SwitchTabs(benchmark::State& state) {
    const std::unique_ptr<Panel> opened = openPanel(state);
    if (!opened)
        return;
    Panel& panel = *opened;
    panel.store.setPresets({{QUuid::createUuid(), QStringLiteral("One"), panel.store.look(), true},
                            {QUuid::createUuid(), QStringLiteral("Two"), Look::random(std::nullopt), false}});
    Editor* editor = panel.editor();
    const Editor::Tab order[] = {Editor::Tab::dither, Editor::Tab::presets, Editor::Tab::shape};
    for (Editor::Tab tab : order) {
        editor->selectTab(tab);
        auto* section = qobject_cast<TabSection*>(editor->section(tab));
        runUntil([section] { return section->picturesPending() == 0; }, 60);
        runFor(0.4);
    }
    int paints = 0;
    struct Counter final : QObject {
        int* paints;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++*paints;
            return false;
        }
    } counter;
    counter.paints = &paints;
    editor->scrollArea()->viewport()->installEventFilter(&counter);
    size_t next = 0;
    const int before = thumbnailBatches;
    for (auto _ : state) {
        runFor(0.3);  // the last slide settled
        const int seen = paints;
        QElapsedTimer clock;
        clock.start();
        editor->selectTab(order[next++ % 3]);
        while (paints == seen && clock.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(msSince(clock) / 1000);
    }
    state.counters["thumbnail_batches"] = thumbnailBatches - before;
    editor->scrollArea()->viewport()->removeEventFilter(&counter);
}
BENCHMARK(BM_SwitchTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One step of a drag on the Scale knob until the preview paints a frame
// rendered after it.
void BM_KnobDragStepToPreview(benchmark::State& state) {
    const std::unique_ptr<Panel> opened = openPanel(state);
    if (!opened)
        return;
    Panel& panel = *opened;
    Editor* editor = panel.editor();
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Editor::Tab::shape));
    Knob* knob = shape->knobs().front();
    editor->scrollArea()->ensureWidgetVisible(knob, 0, 0);
    runFor(0.5);
    QPointF at(knob->width() / 2.0, knob->height() / 2.0);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, knob->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(knob, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    PaintWatch watch(panel.view());
    watch.clock.start();
    const int before = thumbnailBatches;
    int step = 0;
    double worst = 0;
    for (auto _ : state) {
        runFor(0.05);
        at.rx() += (step++ / 20) % 2 == 0 ? 3 : -3;  // back and forth within the track
        const size_t seen = watch.frames.size();
        const qint64 frameBefore = panel.view()->frame().cacheKey();
        const double start = msSince(watch.clock);
        send(QEvent::MouseMove, Qt::LeftButton);
        runUntil(
            [&] {
                for (size_t i = seen; i < watch.frames.size(); ++i)
                    if (watch.frames[i] != frameBefore)
                        return true;
                return false;
            },
            2);
        double shown = msSince(watch.clock);
        for (size_t i = seen; i < watch.frames.size(); ++i)
            if (watch.frames[i] != frameBefore) {
                shown = watch.times[i];
                break;
            }
        worst = std::max(worst, shown - start);
        state.SetIterationTime((shown - start) / 1000);
    }
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    state.counters["worst_ms"] = worst;
    state.counters["thumbnail_batches_during_drag"] = thumbnailBatches - before;
}
BENCHMARK(BM_KnobDragStepToPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// A tap on a pattern tile until the preview paints the blend, and the
// largest gap between its frames during the 1.1 s blend.
void BM_TileTapToBlend(benchmark::State& state) {
    const std::unique_ptr<Panel> opened = openPanel(state);
    if (!opened)
        return;
    Panel& panel = *opened;
    auto* shape = qobject_cast<ShapeSection*>(panel.editor()->section(Editor::Tab::shape));
    PaintWatch watch(panel.view());
    watch.clock.start();
    int index = 1;
    double worstGap = 0;
    for (auto _ : state) {
        runFor(1.5);  // the last blend over
        Tile* tile = shape->grid()->tile(index);
        index = index % 30 + 1;
        panel.editor()->scrollArea()->ensureWidgetVisible(tile, 0, 0);
        const QPointF at(tile->width() / 2.0, tile->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(tile, &press);
        const size_t seen = watch.frames.size();
        const qint64 frameBefore = panel.view()->frame().cacheKey();
        const double start = msSince(watch.clock);
        QApplication::sendEvent(tile, &release);
        runFor(1.1);
        double first = -1;
        double gap = 0;
        double last = start;
        for (size_t i = seen; i < watch.frames.size(); ++i) {
            if (first < 0 && watch.frames[i] != frameBefore)
                first = watch.times[i];
            gap = std::max(gap, watch.times[i] - last);
            last = watch.times[i];
        }
        worstGap = std::max(worstGap, gap);
        state.SetIterationTime((first < 0 ? 1100 : first - start) / 1000);
        state.counters["largest_frame_gap_ms"] = worstGap;
    }
}
BENCHMARK(BM_TileTapToBlend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// 30 s with the editor open and left alone.
void BM_EditorOpenIdle30s(benchmark::State& state) {
    const std::unique_ptr<Panel> opened = openPanel(state);
    if (!opened)
        return;
    Panel& panel = *opened;
    runFor(2);
    PaintWatch watch(panel.view());
    watch.clock.start();
    for (auto _ : state) {
        state.counters["cpu_percent_of_one_core"] = cpuPercentWhileRunningFor(30);
        state.counters["preview_fps"] = double(watch.times.size()) / (msSince(watch.clock) / 1000);
    }
}
BENCHMARK(BM_EditorOpenIdle30s)->Unit(benchmark::kSecond)->Iterations(1);

// 200 openings and closings; resident memory after 5 and after all.
void BM_OpenAndClose200Times(benchmark::State& state) {
    if (!needsGl(state))
        return;
    compilePrograms();
    Panel panel;
    auto cycle = [&] {
        if (!panel.open())
            return false;
        panel.close();
        return true;
    };
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i)
            if (!cycle())
                return state.SkipWithError("the editor drew no frame");
        runFor(0.5);
        const double before = residentMiBOfThisProcess();
        for (int i = 0; i < 200; ++i)
            if (!cycle())
                return state.SkipWithError("the editor drew no frame");
        runFor(0.5);
        const double after = residentMiBOfThisProcess();
        state.counters["resident_MiB_after_5"] = before;
        state.counters["resident_MiB_after_205"] = after;
        state.counters["growth_MiB"] = after - before;
    }
}
BENCHMARK(BM_OpenAndClose200Times)->Unit(benchmark::kSecond)->Iterations(1);

// Painting one preview frame: the picture in its rounded shape with its
// border, and the caption and badge over it.
void BM_PreviewFramePaint(benchmark::State& state) {
    const std::unique_ptr<Panel> opened = openPanel(state);
    if (!opened)
        return;
    Panel& panel = *opened;
    runFor(0.5);
    PassthroughView* view = panel.view();
    for (auto _ : state)
        view->repaint();
}
BENCHMARK(BM_PreviewFramePaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bool keepCache = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && QByteArray(argv[i]) == "--keep-shader-cache")
            keepCache = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // The driver keeps compiled shaders under the cache folder; an empty one
    // makes the first opening compile everything.
    QTemporaryDir cache;
    if (!keepCache)
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
