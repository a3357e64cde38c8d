/*
 * Shows the chosen look on the desktop in two ways: live windows, one per screen, and a still
 * desktop picture behind them. refresh() brings both in line with the screens and the store.
 * apply() plays a new look at once and leaves a delayed job to write the still and, when motion is
 * off, to swap the windows over to it. Those jobs check a guard object and the store again before
 * acting, since the wallpaper may be gone or the look changed by then. The animation phase is
 * shared with the renderer, saved by apply() and flush(), and restored by the first refresh().
 */
#include "render/Wallpaper.h"

#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/DesktopPicture.h"
#include "platform/SaveFileLeftovers.h"
#include "platform/Screens.h"
#include "platform/WaylandSession.h"
#include "platform/X11Windows.h"
#include "render/Renderer.h"
#include "render/WallpaperWindow.h"
#include "render/WallpaperWriter.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcWallpaper, "tobrenvalt.wallpaper")

const QString desktopPhaseKey = QStringLiteral("desktopPhase");

std::vector<QRect> framesOf(const std::vector<ScreenInfo>& screens) {
    std::vector<QRect> frames;
    frames.reserve(screens.size());
    for (const ScreenInfo& screen : screens) frames.push_back(screen.geometry);
    return frames;
}

double& desktopPhase() { return Renderer::phases()[int(Renderer::Source::desktop)]; }

}  // namespace

Wallpaper& Wallpaper::shared() {
    // Made once and never destroyed: its windows must not outlive the
    // application object, so the quit path calls shutdown() instead.
    static Wallpaper* instance = [] {
        // Runs before the writer exists, so no file this object is still writing can be removed.
        removeStaleTemporaries();
        auto* wallpaper = new Wallpaper;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, [wallpaper] { wallpaper->shutdown(); });
            // Once launched, every pattern's and dither's programs are built at
            // idle priority, so later looks, tile batches and slides find them.
            QTimer::singleShot(0, app, [] {
                if (Renderer::contextAvailable()) Renderer::warmEverything();
            });
        }
        return wallpaper;
    }();
    return *instance;
}

QStringList Wallpaper::removeStaleTemporaries() {
    // Pictures and spanned images are written through QSaveFile.
    static const QRegularExpression written(QStringLiteral("(?:wall-\\d{14}-\\d+|span-\\d{14}(?:-\\d+)?)\\.png"));
    return SaveFileLeftovers::remove(wallpapersFolder(), written);
}

Wallpaper::Wallpaper(Environment environment)
    : writeQueue_(std::make_unique<WallpaperWriter>()),
      pictures_(std::move(environment.pictures)),
      choosePictures_(std::move(environment.choosePictures)),
      foreignDesktopWindows_(std::move(environment.foreignDesktopWindows)),
      compositorKeepsLiveWindows_(std::move(environment.compositorKeepsLiveWindows)),
      guard_(std::make_unique<QObject>()) {
    // A caller that passes pictures but no chooser keeps that backend: choosePictures_ stays
    // empty, and noteForeignDesktopWindows() then has nothing to switch with.
    if (!pictures_ && !choosePictures_)
        choosePictures_ = [folder = wallpapersFolder()] { return DesktopPicture::forSession(folder); };
    if (!pictures_) pictures_ = choosePictures_();
    if (!foreignDesktopWindows_) foreignDesktopWindows_ = [] { return X11Windows::foreignDesktopWindows(); };
    // Some Wayland compositors tile or raise a desktop-level XWayland window;
    // there the desktop picture alone carries the look.
    if (!compositorKeepsLiveWindows_)
        compositorKeepsLiveWindows_ = [] { return SessionCompositor::current().liveWindows; };
}

Wallpaper::~Wallpaper() {
    if (hideWork_) hideWork_->cancel();
    if (clearWork_) clearWork_->cancel();
    writeQueue_->stop();  // before the guard that receives its results goes
    tearDownWindows();
}

Store& Wallpaper::store() const { return Renderer::store(); }

void Wallpaper::savePhase() { store().defaults().set(desktopPhaseKey, desktopPhase()); }

// Does the destructor's work for the shared instance, which is never destroyed. Writes are drained
// before the queue stops so their results still arrive, and the windows go last because such a
// result may call showStill(), which can make windows.
void Wallpaper::shutdown() {
    waitForWrites();
    writeQueue_->stop();
    if (hideWork_) hideWork_->cancel();
    if (clearWork_) clearWork_->cancel();
    tearDownWindows();  // no window may outlive the application object
}

void Wallpaper::waitForWrites() {
    writeQueue_->drain();
    // Their results were queued to the guard; deliver them now.
    QCoreApplication::sendPostedEvents(guard_.get());
}

void Wallpaper::refresh() {
    if (!phaseRestored_) {
        // Read only once, because a later refresh would otherwise throw the running animation back
        // to the saved phase.
        desktopPhase() = store().defaults().doubleValue(desktopPhaseKey).value_or(0);
        phaseRestored_ = true;
    }
    // Where the desktop environment draws its own desktop window (its icons),
    // the live windows would cover it: the desktop picture carries the look.
    const DesktopChange change = noteForeignDesktopWindows();
    syncWindows();

    const std::vector<QRect> frames = framesOf(Screens::list());
    const std::optional<Look>& desktop = store().desktop();
    // Writes the picture again when the screens' frames differ from those it was last made for, or
    // when a still is pending.
    if (desktop && (frames != pictured_ || pendingStatic_)) {
        setStill(*desktop, false);
        pictured_ = frames;
    }
    if (desktop && store().appliedMotion())
        play();
    else if (desktop && !windows_.empty())
        showStill(renderStills(*desktop));
    else
        stop();
    switch (change) {
    case DesktopChange::none: reassert(Reassert::missing); break;
    case DesktopChange::windowCame: reassert(Reassert::again); break;
    case DesktopChange::backendChanged: reassert(Reassert::all); break;
    }
}

void Wallpaper::recheckForeignDesktop() {
    if (foreignWindowsSeen_ && currentForeignWindows() == foreignWindows_) return;  // nothing came or went
    refresh();
}

std::vector<uint32_t> Wallpaper::currentForeignWindows() const {
    std::vector<uint32_t> windows = foreignDesktopWindows_();
    // Sorted so that two lists compare equal whatever order the windows were reported in, and so
    // that binary_search works on the stored one.
    std::sort(windows.begin(), windows.end());
    return windows;
}

// Records the foreign windows and tells refresh() what the change means. Going from {5} to {5, 9}
// is windowCame, while going back to {5} is none, unless the chooser names another backend, which
// outranks both.
Wallpaper::DesktopChange Wallpaper::noteForeignDesktopWindows() {
    std::vector<uint32_t> now = currentForeignWindows();
    const bool first = !foreignWindowsSeen_;
    const bool changed = now != foreignWindows_;
    // Has to be worked out before the old list is overwritten below.
    const bool came = std::any_of(now.begin(), now.end(), [this](uint32_t w) {
        return !std::binary_search(foreignWindows_.begin(), foreignWindows_.end(), w);
    });
    foreignWindows_ = std::move(now);
    foreignWindowsSeen_ = true;
    liveWindowsAllowed_ = foreignWindows_.empty() && compositorKeepsLiveWindows_();
    // At launch the backend was just chosen, with these windows in view.
    if (first || !changed) return DesktopChange::none;
    // A session that names no desktop learns from its desktop windows which
    // one it is: the desktop program that maps one takes the pictures.
    if (choosePictures_) {
        std::unique_ptr<DesktopPicture> next = choosePictures_();
        if (next && next->name() != pictures_->name()) {
            qCInfo(lcWallpaper) << "desktop pictures now go to" << next->name();
            pictures_ = std::move(next);
            return DesktopChange::backendChanged;
        }
    }
    return came ? DesktopChange::windowCame : DesktopChange::none;
}

void Wallpaper::apply(bool continueEditorPhase) {
    if (!store().desktop()) return;
    // A copy, because the delayed jobs compare it with whatever the store holds when they run.
    const Look applied = *store().desktop();
    // Lets the desktop carry on from the moment the editor shows instead of jumping to its own
    // phase.
    if (continueEditorPhase) desktopPhase() = Renderer::phases()[int(Renderer::Source::editor)];
    savePhase();
    // Drops the job of the look before, so a quick run of changes writes a still only for the last
    // one.
    if (hideWork_) hideWork_->cancel();
    hideWork_.reset();
    // The live views and the still pictures ask for the new look's programs
    // now, each at its own size, before their next frames do.
    if (Renderer::contextAvailable()) Renderer::warmForLiveViews(applied);
    play();

    // The jobs capture a bare `this`. The QPointer turns null when guard_ is destroyed along with
    // the wallpaper, and they then do nothing.
    QPointer<QObject> guard(guard_.get());
    if (store().appliedMotion()) {
        hideWork_ = Scheduler::shared().after(animatedDelay, [this, guard, applied] {
            if (guard) writeStillBehindLive(applied);
        });
    } else {
        hideWork_ = Scheduler::shared().after(stillDelay, [this, guard, applied] {
            if (guard) settleToStill(applied);
        });
    }
}

void Wallpaper::writeStillBehindLive(const Look& applied) {
    hideWork_.reset();
    if (store().appliedMotion() && store().desktop() == applied) setStill(applied, false);
}

// The live windows keep playing while the still is written and are swapped only when its images
// arrive, so there is no gap. The look or the motion setting may change during the write, hence
// the second check in showWrittenStill().
void Wallpaper::settleToStill(const Look& applied) {
    hideWork_.reset();
    if (store().appliedMotion() || store().desktop() != applied) return;
    QPointer<QObject> guard(guard_.get());
    setStill(applied, false, [this, guard, applied](const std::vector<QImage>& images) {
        if (guard) showWrittenStill(applied, images);
    });
}

void Wallpaper::showWrittenStill(const Look& applied, const std::vector<QImage>& images) {
    if (!store().appliedMotion() && store().desktop() == applied) showStill(images);
}

void Wallpaper::flush() {
    savePhase();
    const std::optional<Look>& desktop = store().desktop();
    // Read before the job is cancelled. With motion off and no job waiting, settleToStill() has
    // had its turn and nothing is left to write.
    const bool pending = hideWork_ && hideWork_->isPending();
    if (!desktop || !(store().appliedMotion() || pending)) return;
    if (hideWork_) hideWork_->cancel();
    hideWork_.reset();
    setStill(*desktop, true);
}

// Rebuilds the windows only when the list of frames differs, order included, so play() and
// showStill() can call it freely. When live windows are not allowed the wanted list is empty, and
// existing ones are torn down.
void Wallpaper::syncWindows() {
    const std::vector<ScreenInfo> screens = liveWindowsAllowed_ ? Screens::list() : std::vector<ScreenInfo>{};
    std::vector<QRect> current;
    for (const WallpaperWindow* window : windows_) current.push_back(window->frame());
    if (framesOf(screens) == current) return;

    tearDownWindows();
    for (const ScreenInfo& screen : screens) {
        // From here windows_ owns the raw pointer, and tearDownWindows() deletes it.
        WallpaperWindow* window = makeWindow(screen).release();
        windows_.push_back(window);
        QPointer<WallpaperWindow> watched(window);
        observers_.push_back(QObject::connect(window, &WallpaperWindow::exposureChanged, guard_.get(),
                                              [this, watched] {
                                                  if (watched) occlusionChanged(watched);
                                              }));
    }
}

void Wallpaper::tearDownWindows() {
    // Disconnected first, so that hiding a window below cannot call occlusionChanged() in the
    // middle of the teardown.
    for (const QMetaObject::Connection& connection : observers_) QObject::disconnect(connection);
    observers_.clear();
    for (WallpaperWindow* window : windows_) {
        // Paused before its drawables are released, so no frame is drawn into them.
        window->setLivePaused(true);
        window->releaseDrawables();
        window->orderOut();
        delete window;
    }
    windows_.clear();
}

std::unique_ptr<WallpaperWindow> Wallpaper::makeWindow(const ScreenInfo& screen) {
    auto window = std::make_unique<WallpaperWindow>(screen);
    window->setLivePaused(true);  // starts paused; play() runs it
    return window;
}

void Wallpaper::play() {
    syncWindows();
    playing_ = true;
    for (WallpaperWindow* window : windows_) {
        window->setLiveHidden(false);
        window->orderFront();
        window->setLivePaused(false);
    }
    // The still image stays for a while because Renderer::draw() can skip frames until a look's
    // programs are built. A newer play() restarts the delay.
    if (clearWork_) clearWork_->cancel();
    QPointer<QObject> guard(guard_.get());
    clearWork_ = Scheduler::shared().after(stillLayerDelay, [this, guard] {
        if (guard) clearStillLayers();
    });
}

void Wallpaper::clearStillLayers() {
    // showStill() and stop() leave clearWork_ running, so without this check the job would wipe a
    // still that was shown in the meantime.
    if (!playing_) return;
    for (WallpaperWindow* window : windows_) window->clearStillImage();
}

// Images are matched to windows by index, both following the order of Screens::list(). A window
// with a missing or null image is taken away, which leaves the desktop picture in view.
void Wallpaper::showStill(const std::vector<QImage>& images) {
    syncWindows();
    playing_ = false;
    for (size_t i = 0; i < windows_.size(); ++i) {
        WallpaperWindow* window = windows_[i];
        if (i < images.size() && !images[i].isNull()) {
            window->setLivePaused(true);
            window->setLiveHidden(true);
            window->setStillImage(images[i]);
            window->orderFront();
        } else {
            window->orderOut();
        }
    }
}

// Hides the windows and frees their drawables but keeps the windows themselves, so a later play()
// can bring them back.
void Wallpaper::stop() {
    playing_ = false;
    for (WallpaperWindow* window : windows_) {
        window->orderOut();
        window->clearStillImage();
        window->setLivePaused(true);
        window->releaseDrawables();
    }
}

void Wallpaper::occlusionChanged(WallpaperWindow* window) {
    // Only a playing wallpaper reacts: a window showing a still must stay paused even when it is
    // uncovered.
    if (!window->isVisible() || !playing_) return;
    window->setLivePaused(!window->isOnScreen());
}

// Uses the current desktop phase, so the still shows the same moment as the live view. At blend 1
// only `look` is drawn, and front() is valid because renderImages() returns one entry per look,
// even on failure.
QImage Wallpaper::renderStill(const ScreenInfo& screen, const Look& look) {
    const QSize size = screen.pixelSize();
    return Renderer::renderImages({look}, size.width(), size.height(), desktopPhase(), false, std::nullopt,
                                  referenceWidth, 1)
        .front();
}

std::vector<QImage> Wallpaper::renderStills(const Look& look) {
    std::vector<QImage> images;
    // A failed render keeps its place as a null image, so later images still line up with their
    // screens.
    for (const ScreenInfo& screen : Screens::list()) images.push_back(renderStill(screen, look));
    return images;
}
