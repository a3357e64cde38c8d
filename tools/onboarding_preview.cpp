// Draws the first-run window to PNG files, for checking it by eye:
// onboarding_preview OUTPUT_FOLDER [--right]
// writes step-0.png to step-3.png (the whole window on each step, its live
// preview included), demo-<edge>-<t>.png (the handle demonstration over
// the preview at t = 1.2, 2.0, 3.0 and 4.5 s of its loop, on both edges) and
// change-0-1.png (half way through the change from step 0 to step 1).
// Uses a store and a login item in a temporary folder; needs a display.
#include "model/Store.h"
#include "onboarding/FirstRun.h"
#include "onboarding/HandleDemo.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindow.h"
#include "onboarding/PreviewPanel.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/LoginItem.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "ui/AnimationDriver.h"
#include "ui/Animations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// The system's clocks, or a wall date and a media time put in place.
class PlacedClock final : public Clock {
public:
    double mediaNow() const override { return media ? *media : system.mediaNow(); }
    QDateTime wallNow() const override { return wall; }
    SystemClock system;
    QDateTime wall = QDateTime::currentDateTimeUtc();
    std::optional<double> media;
};

// A wall date `t` seconds into the demonstration's 5.2-second loop.
QDateTime dateInLoop(double t) {
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // 5.2 s times 1000 loops after the reference date, plus t.
    return reference.addMSecs(qint64(5200.0 * 1000 + t * 1000.0 + 0.5));
}

// Lets the live preview draw until a frame has been read back.
void settle(OnboardingWindow& window, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    window.repaint();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir out(args.value(1, QStringLiteral(".")));
    QDir().mkpath(out.path());

    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    Store store(defaults);
    Renderer::setStore(&store);
    XdgAutostart loginItem(folder.filePath(QStringLiteral("config")));
    LoginItemService::setShared(&loginItem);
    PlacedClock clock;
    Clock::setShared(&clock);

    FirstRun firstRun(store);
    firstRun.isQuitting = [] { return false; };
    firstRun.showOnboarding();
    settle(*firstRun.window(), 300);
    OnboardingWindow& window = *firstRun.window();
    OnboardingView& view = *window.view();

    int status = 0;
    auto save = [&](const QString& name) {
        if (!window.grab().save(out.filePath(name)))
            status = 1;
    };
    {
        Animations::InstantScope instant;
        for (int step = 0; step < OnboardingView::stepCount; ++step) {
            view.setStep(step, false);
            settle(window, 700);
            save(QStringLiteral("step-%1.png").arg(step));
        }
        view.setStep(1, false);
        HandleDemo* demo = view.previewPanel()->demo();
        for (const Edge edge : {Edge::left, Edge::right}) {
            store.setEdge(edge);
            for (const double t : {1.2, 2.0, 3.0, 4.5}) {
                clock.wall = dateInLoop(t);
                demo->tick();
                settle(window, 150);
                save(QStringLiteral("demo-%1-%2.png")
                         .arg(edge == Edge::left ? QStringLiteral("left") : QStringLiteral("right"))
                         .arg(t, 0, 'f', 1));
            }
        }
    }
    // Half way through a change of step (0.28 s, ease-in-out).
    view.setStep(0, false);
    settle(window, 300);
    clock.media = clock.system.mediaNow();
    view.setStep(1, true);
    *clock.media += OnboardingView::stepAnimation / 2;
    AnimationDriver::shared().tick();
    window.repaint();
    save(QStringLiteral("change-0-1.png"));
    clock.media.reset();

    window.close();
    QApplication::processEvents();
    Clock::setShared(nullptr);
    LoginItemService::setShared(nullptr);
    Renderer::setStore(nullptr);
    return status;
}
