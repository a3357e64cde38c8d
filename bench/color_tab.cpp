// What the editor's Color tab costs on screen, in a window shaped like the
// open edge panel (312 points wide, the live preview above a scroll area of
// the editor's content width): switching to the tab when it is first shown
// in an opening (the section built, laid out and its visible part painted),
// the first time in the process too (fonts, icons and caches still cold);
// switching back to it once built; one wheel step of scrolling, painted; and
// a drag step in the palette editor's colour field until the preview has
// rendered the new colour. Every figure is the main thread's wall time with
// the painting flushed to the X server. Needs an X server with OpenGL
// (xvfb-run).
#include "BenchMain.h"
#include "editor/ColorSection.h"
#include "editor/color/ColorTab.h"
#include "editor/color/PaletteEditorBox.h"
#include "editor/controls/ColorField.h"
#include "model/Store.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "ui/Animations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <memory>
#include <optional>

namespace {

void runEventLoopFor(double seconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The open panel: the live preview, then the tab's scroll area.
class Panel final : public QWidget {
public:
    explicit Panel(Store& store) : store(store) {
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
        setFixedSize(312, 860);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 0);
        column->setSpacing(10);
        preview = new LivePreview(Renderer::Source::editor, 60, false, this);
        preview->setFixedSize(280, 175);
        column->addWidget(preview);
        column->addSpacing(150);  // header, apply bar and tab bar
        scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        content = new QWidget;
        stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 0, 0, 16);
        otherTab = new QWidget(content);
        otherTab->setFixedHeight(900);
        stack->addWidget(otherTab);
        scroll->setWidget(content);
        content->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
    }

    // What switching to the Color tab does: the other tab's content goes,
    // the section is made the first time, the layout settles and the visible
    // part is painted.
    void showColorTab() {
        otherTab->hide();
        if (!section) {
            section = makeColorSection(store, content);
            stack->addWidget(section);
        }
        section->show();
        settleAndPaint();
    }
    void showOtherTab() {
        if (section)
            section->hide();
        otherTab->show();
        settleAndPaint();
    }
    void dropSection() {
        delete section;
        section = nullptr;
    }
    // What the event loop does next: the layouts, then the repaint of what
    // changed, flushed to the X server; then until the server has drawn it.
    static void settleAndPaint() {
        for (int i = 0; i < 4; ++i)
            QApplication::sendPostedEvents();
        QApplication::sync();
    }

    Store& store;
    LivePreview* preview;
    QScrollArea* scroll;
    QWidget* content;
    QVBoxLayout* stack;
    QWidget* otherTab;
    QWidget* section = nullptr;
};

// One panel on screen for the whole run.
struct Setup {
    Setup() {
        Animations::setInstant(true);
        if (!renderer.ready("bench_color_tab"))
            return;
        Look look = renderer.store().look();
        look.palette = 3;
        renderer.store().setLook(look);
        renderer.store().setCustomPalettes(
            {{0x1B1F3B, 0x53354A, 0xA64942, 0xFE7867, 0xFFD3B5}, {0x0D1B2A, 0x415A77, 0xE0E1DD}});
        panel = std::make_unique<Panel>(renderer.store());
        panel->show();
        runEventLoopFor(0.3);
    }
    bool ready() const { return bool(panel); }

    RendererBenchSetup renderer;
    std::unique_ptr<Panel> panel;
};

Setup& setup() {
    static Setup shared;
    return shared;
}

// Wall and main-thread CPU milliseconds of one piece of work.
struct Figure {
    double wall;
    double cpu;
};

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times `work` as this iteration's time and keeps the figure.
void timeIteration(benchmark::State& state, std::vector<Figure>& figures, const std::function<void()>& work) {
    const double cpuBefore = threadCpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    work();
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    figures.push_back({wall, threadCpuMilliseconds() - cpuBefore});
    state.SetIterationTime(wall / 1000);
}

// The median, the 99th percentile and the slowest of a run, by the wall
// clock and by the main thread's CPU (the program's own work, without the
// waits for the X server and for Qt's and the GL driver's threads, which
// other programs on a loaded machine stretch).
void addPercentiles(benchmark::State& state, const std::vector<Figure>& figures) {
    if (figures.empty())
        return;
    auto add = [&](const char* prefix, std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        const std::string name(prefix);
        state.counters[name + "p50_ms"] = ms[ms.size() / 2];
        state.counters[name + "p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters[name + "max_ms"] = ms.back();
    };
    std::vector<double> wall, cpu;
    for (const Figure& figure : figures) {
        wall.push_back(figure.wall);
        cpu.push_back(figure.cpu);
    }
    add("", wall);
    add("cpu_", cpu);
}

// The tab shown for the first time in an opening of the editor, which makes
// the section anew. Registered twice: first for one run that meets the
// process cold (the first section ever made: fonts, icons and the swatches'
// first pictures), then for the openings after it.
void BM_ColorTabFirstShown(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::vector<Figure> figures;
    for (auto _ : state) {
        timeIteration(state, figures, [&] { s.panel->showColorTab(); });
        state.PauseTiming();
        s.panel->showOtherTab();
        s.panel->dropSection();
        state.ResumeTiming();
    }
    addPercentiles(state, figures);
}
BENCHMARK(BM_ColorTabFirstShown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorTabFirstShown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColorTabSwitchBack(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    s.panel->showColorTab();
    std::vector<Figure> figures;
    for (auto _ : state) {
        state.PauseTiming();
        s.panel->showOtherTab();
        state.ResumeTiming();
        timeIteration(state, figures, [&] { s.panel->showColorTab(); });
    }
    addPercentiles(state, figures);
    s.panel->showOtherTab();
    s.panel->dropSection();
}
BENCHMARK(BM_ColorTabSwitchBack)->UseManualTime()->Unit(benchmark::kMillisecond);

// One notch of the wheel over the tab (the scroll area moves by its step),
// then the frame it causes, painted; down through the whole tab and up again.
void BM_ColorTabWheelFrame(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    s.panel->showColorTab();
    // A moment on the tab before the wheel turns: the swatches below have
    // drawn their pictures in idle turns meanwhile.
    runEventLoopFor(0.3);
    QWidget* viewport = s.panel->scroll->viewport();
    QScrollBar* bar = s.panel->scroll->verticalScrollBar();
    int direction = -1;
    std::vector<Figure> frames;
    for (auto _ : state) {
        if (bar->value() >= bar->maximum())
            direction = 1;
        else if (bar->value() <= bar->minimum())
            direction = -1;
        timeIteration(state, frames, [&] {
            const QPointF at(140, 200);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * direction), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            Panel::settleAndPaint();
        });
    }
    addPercentiles(state, frames);
    bar->setValue(0);
    s.panel->showOtherTab();
    s.panel->dropSection();
}
BENCHMARK(BM_ColorTabWheelFrame)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

// A step of a drag in the colour field: the draft and the working look
// change, the tab follows, the window repaints what changed, and the preview
// renders its next frame with the new colour (here at once: at 60 frames a
// second the frame comes within 16.7 ms of the change, to be added). With
// preview 0, the tab's part alone.
void BM_ColorFieldDragToPreview(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    s.panel->showColorTab();
    auto* tab = static_cast<ColorTab*>(s.panel->section);
    tab->actions().newPalette();
    s.panel->settleAndPaint();
    s.panel->scroll->ensureWidgetVisible(tab->paletteEditor(), 0, 0);
    ColorField* field = tab->paletteEditor()->field();
    const QRectF square = field->squareRect();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, field->mapToGlobal(at), button, buttons, {});
        QApplication::sendEvent(field, &event);
    };
    send(QEvent::MouseButtonPress, square.center(), Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    std::vector<Figure> figures;
    for (auto _ : state) {
        const QPointF at(square.left() + (step++ % 97) * square.width() / 97, square.center().y());
        timeIteration(state, figures, [&] {
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            if (state.range(0))
                s.panel->preview->view().tick();
            Panel::settleAndPaint();
        });
    }
    addPercentiles(state, figures);
    send(QEvent::MouseButtonRelease, square.center(), Qt::LeftButton, Qt::NoButton);
    s.renderer.store().cancelDraftStops();
    s.panel->showOtherTab();
    s.panel->dropSection();
}
BENCHMARK(BM_ColorFieldDragToPreview)->ArgName("preview")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int status = runRegisteredBenchmarks(argc, argv);
    setup().panel.reset();
    return status;
}
