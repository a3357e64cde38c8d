#pragma once

#include "model/Look.h"
#include "platform/Scheduler.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DesktopPicture;
class Store;
class WallpaperWindow;
class WallpaperWriter;
struct ScreenInfo;

// Puts the desktop look on every screen twice over: live in one desktop-level
// window per screen, and as a PNG per screen set as the desktop picture, so the
// desktop shows the look also when the windows are gone. A still look ends up
// in the windows as the written image with the live views paused. Main thread
// only; the PNG writes of background requests run on one worker thread.
class Wallpaper {
public:
    // What the wallpaper needs from the session; every part can be replaced.
    struct Environment {
        // Sets and reads back the desktop pictures; none: the session's backend.
        std::unique_ptr<DesktopPicture> pictures;
        // Chooses the backend again when other programs' desktop windows come
        // or go (a session that names no desktop is told by them which one it
        // is). None: the session's choice when `pictures` is none, else the
        // backend never changes.
        std::function<std::unique_ptr<DesktopPicture>()> choosePictures;
        // The ids of other programs' desktop windows (their icons); while
        // there is one, the live windows stay out. None: asks the X server.
        std::function<std::vector<uint32_t>()> foreignDesktopWindows;
        // Whether the session's compositor keeps a desktop-level window
        // behind every other one (asked at each refresh). None: what the
        // session's signs say (SessionCompositor).
        std::function<bool()> compositorKeepsLiveWindows;
    };

    // The single instance, made on first use and kept until the process ends.
    static Wallpaper& shared();

    explicit Wallpaper(Environment environment = {});
    ~Wallpaper();
    Wallpaper(const Wallpaper&) = delete;
    Wallpaper& operator=(const Wallpaper&) = delete;

    // Brings windows and pictures in line with the screens and the desktop look.
    void refresh();
    // Refreshes only when another program's desktop window has come or gone
    // since the last refresh (windows of the session were mapped or closed).
    // A desktop window that maps is given the latest pictures again: a
    // desktop program that was starting may have dropped them.
    void recheckForeignDesktop();
    // Shows the new desktop look and schedules its still.
    void apply(bool continueEditorPhase);
    // Saves the phase and writes pending stills at once.
    void flush();
    // Sets the latest pictures again on screens that show none or an older one
    // of ours; a picture chosen elsewhere is left alone.
    void reassertPictures();
    // At quit, after flush: waits for the background writes, stops the worker
    // and takes the windows down.
    void shutdown();

    // Requests the look's still pictures: on the worker thread, or at once when
    // `sync`. The completion gets the rendered images, and runs only when the
    // write was still the latest.
    using StillCompletion = std::function<void(const std::vector<QImage>&)>;
    void setStill(const Look& look, bool sync, StillCompletion completion = {});

    // The desktop windows, one per screen in screen-list order.
    const std::vector<WallpaperWindow*>& windows() const { return windows_; }
    bool playing() const { return playing_; }
    bool hasPendingStill() const { return hideWork_ && hideWork_->isPending(); }
    bool pendingStatic() const { return pendingStatic_; }
    int64_t generation() const { return generation_; }
    const std::vector<QRect>& pictured() const { return pictured_; }
    bool liveWindowsAllowed() const { return liveWindowsAllowed_; }
    DesktopPicture& pictures() { return *pictures_; }
    // Blocks until every background write has finished and delivers their
    // results (tests and quit).
    void waitForWrites();

    // --- Still pictures ----------------------------------------------------

    // The look at the screen's size in pixels and the desktop phase; null when
    // it cannot be rendered.
    static QImage renderStill(const ScreenInfo& screen, const Look& look);
    // One picture per screen of Screens::list(), in that order.
    static std::vector<QImage> renderStills(const Look& look);

    static constexpr float referenceWidth = 1512;
    static constexpr double stillDelay = 1.8;     // a still look settles after
    static constexpr double animatedDelay = 8.0;  // an animated look's still after
    static constexpr double stillLayerDelay = 0.5;

    // --- Files -------------------------------------------------------------

    // The program's data folder ($XDG_DATA_HOME/Tobrenvalt) and its parts.
    // Tests point the root elsewhere; an empty root puts the standard one back.
    static QString dataFolder();
    static void setDataFolder(const QString& folder);
    static QString wallpapersFolder();
    static QString photosFolder();

    // "wall-<stamp>-<screen>.png" with the stamp in milliseconds since 1970,
    // 14 digits, zero-padded, so plain text order is time order.
    static QString stamp(int64_t millisecondsSince1970);
    static QString pictureName(const QString& stamp, int screenIndex);

    // Writes a PNG through a temporary file and a rename, so no reader ever
    // sees a half-written file and a failure leaves none. Returns the error
    // text the user can read, or nothing on success.
    static std::optional<QString> writePNG(const QImage& image, const QString& path);
    static bool tryWritePNG(const QImage& image, const QString& path);
    // Keeps the newest 4 "wall-" files per screen (at least 4) and every path
    // in `keep`; other names are never touched.
    static void cleanupFolder(const QSet<QString>& keep, int screenCount);
    // Removes what writes killed half-way left in the Wallpapers folder: the
    // temporary files of our own pictures, by their exact names. Run once at
    // launch, when the shared wallpaper is made. Returns the names removed.
    static QStringList removeStaleTemporaries();

    // --- Export and photos (no wallpaper state) -----------------------------

    // Saves the working look as a PNG of the given size, through a save panel.
    static void exportLook(double width, double height);
    // "Tobrenvalt <Pattern> <w>x<h>.png".
    static QString exportFileName(const Look& look, int width, int height);
    // Opens a photo panel on the next turn and imports the chosen photo.
    static void choosePhoto();
    // Copies a photo into its own folder under Photos and makes it the working
    // look's pattern image; then prunes Photos. Only a regular file from which
    // a picture can be decoded is taken (never a FIFO, device or folder); the
    // copy gets the Photos folder's permissions. Anything else shows the alert
    // "Could not use that photo" and changes nothing.
    static void importPhoto(const QUrl& url);
    // Opens a photo panel on the next turn and hands its colours to `done`.
    static void pickPhotoColours(std::function<void(std::vector<Rgb>)> done);
    // Removes every entry of Photos that no stored look refers to.
    static void prunePhotos(const QSet<QString>& pathsInUse);
    // Blocks until every export write has finished (tests).
    static void waitForExports();

    // How save and open panels are bracketed around the edge panel; the shell
    // fills these in once the edge controller exists.
    struct PanelHooks {
        std::function<void()> orderPanelOut;
        std::function<void(bool wasRegular)> restoreAfterModal;
    };
    static PanelHooks& panelHooks();

private:
    void syncWindows();
    std::unique_ptr<WallpaperWindow> makeWindow(const ScreenInfo& screen);
    void play();
    void showStill(const std::vector<QImage>& images);
    void stop();
    void clearStillLayers();
    void occlusionChanged(WallpaperWindow* window);
    void writeStillBehindLive(const Look& applied);
    void settleToStill(const Look& applied);
    void showWrittenStill(const Look& applied, const std::vector<QImage>& images);
    bool applyPictures(int64_t generation, const std::vector<QString>& paths, const std::vector<bool>& written,
                       int waitMs);
    void tearDownWindows();
    void savePhase();
    Store& store() const;

    std::vector<WallpaperWindow*> windows_;  // owned
    bool playing_ = false;
    DelayedTaskHandle hideWork_;
    DelayedTaskHandle clearWork_;
    std::vector<QMetaObject::Connection> observers_;
    bool phaseRestored_ = false;
    std::vector<QRect> pictured_;
    bool pendingStatic_ = false;
    int64_t generation_ = 0;
    std::unique_ptr<WallpaperWriter> writeQueue_;

    // What the desktop windows seen now changed.
    enum class DesktopChange { none, windowCame, backendChanged };
    DesktopChange noteForeignDesktopWindows();
    std::vector<uint32_t> currentForeignWindows() const;
    // Which screens get their latest picture set again: those that show none
    // or an older one of ours; also those said to show it already (a desktop
    // program that just started may not); every screen (a new backend).
    enum class Reassert { missing, again, all };
    void reassert(Reassert which);

    std::unique_ptr<DesktopPicture> pictures_;
    std::function<std::unique_ptr<DesktopPicture>()> choosePictures_;
    std::function<std::vector<uint32_t>()> foreignDesktopWindows_;
    std::vector<uint32_t> foreignWindows_;  // sorted, as last seen
    bool foreignWindowsSeen_ = false;
    std::function<bool()> compositorKeepsLiveWindows_;
    bool liveWindowsAllowed_ = true;
    // Delayed work and write results hold the wallpaper through this guard and
    // do nothing once it is gone.
    std::unique_ptr<QObject> guard_;
};
