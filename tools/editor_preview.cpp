// Draws the open edge panel with the editor in it, for looking at it by eye:
// one picture per shot, each as the widgets paint it (<shot>.png) and as the
// X server shows it (<shot>-screen.png, with the menus that are open and the
// backdrop behind the panel's transparent corners).
//
// usage: editor_preview [folder] [left|right] [live SECONDS] [SHOT...]
// Without shot names every shot is taken. With "live" the panel stays up for
// that long first, taking the real pointer (drive it with xdotool), and the
// shots are taken afterwards. Runs on an X server with OpenGL (xvfb-run
// works); never touches the user's settings.
//
// Adding a shot: append to shots() a name and a setup that brings the panel
// into the state to picture (the tab, a hover, a press, an open menu).

#include "Backdrop.h"
#include "editor/Editor.h"
#include "editor/EditorHeader.h"
#include "editor/EditorInstall.h"
#include "editor/EditorScrollArea.h"
#include "editor/ExportMenu.h"
#include "editor/color/ColorTab.h"
#include "editor/color/PaletteEditorBox.h"
#include "editor/color/SwatchGrid.h"
#include "editor/controls/Knob.h"
#include "editor/controls/PaletteSwatch.h"
#include "editor/controls/Tile.h"
#include "editor/tabs/ShapeSection.h"
#include "editor/tabs/TileGrid.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/PointerSource.h"
#include "render/Renderer.h"
#include "render/Wallpaper.h"
#include "shell/EdgeController.h"
#include "shell/EdgeRoot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Opens the edge panel with the editor in it on a prepared store in a temporary folder, then
// photographs it in one state after another. main builds the store, the pointer and the controller
// in that order, since the controller is given the addresses of the other two, and then walks the
// list from shots(). For each shot, setUp changes the panel through Scene, events run while it
// settles, two pictures are saved and tearDown takes the state back. The shots share one panel and
// one store, so a change left in place shows up in later pictures.
class PlacedPointer final : public PointerSource {
public:
    // Reports whatever main last wrote to the field. Writing it emits no signal, and the starting
    // value lies far off the screen, so at first the pointer is over nothing.
    QPoint position() const override { return at; }
    QPoint at{-1000, -1000};
};

// Waits in real time while events keep running, so timers, animations and painting go on, which a
// sleep would stop. Zero or negative seconds return at once.
void runFor(double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// What a shot's setup works with.
struct Scene {
    // The references point at locals of main, so a Scene must not outlive them.
    Store& store;
    EdgeController& controller;
    // The temporary data folder, for files a shot needs, not the folder the pictures go to.
    QString folder;

    // Looks the editor up afresh on each call instead of keeping a pointer. It is null without a
    // panel, or when the root's editor is of another type, so callers test it first.
    Editor* editor() const {
        EdgeRoot* root = controller.panel() ? controller.panel()->root() : nullptr;
        return root ? qobject_cast<Editor*>(root->editor()) : nullptr;
    }
    void selectTab(Editor::Tab tab) const {
        if (Editor* e = editor())
            e->selectTab(tab);
    }
    // Null when there is no editor or the section has another type; the set-ups check for that.
    ShapeSection* shape() const { return editor() ? qobject_cast<ShapeSection*>(editor()->section(Editor::Tab::shape)) : nullptr; }
    ColorTab* color() const { return editor() ? qobject_cast<ColorTab*>(editor()->section(Editor::Tab::color)) : nullptr; }
};

// Delivers the hover straight to the widget, whatever the placed pointer reports. Scroll the
// widget into view first, since the global position depends on it.
void sendEnter(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

// Takes back a sendEnter. Leaving carries no position, so a plain QEvent is enough.
void sendLeave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

struct Shot {
    // Both the word that picks the shot on the command line and the stem of its two files, so it
    // must be unique and fit for a file name.
    QString name;
    std::function<void(Scene&)> setUp;
    // May stay empty when nothing needs taking back; main tests it, because calling an empty
    // std::function throws.
    std::function<void(Scene&)> tearDown = {};
};

std::vector<Shot> shots() {
    return {
        {QStringLiteral("shape"), [](Scene& s) { s.selectTab(Editor::Tab::shape); }},
        {QStringLiteral("color"), [](Scene& s) { s.selectTab(Editor::Tab::color); }},
        {QStringLiteral("dither"), [](Scene& s) { s.selectTab(Editor::Tab::dither); }},
        {QStringLiteral("presets"), [](Scene& s) { s.selectTab(Editor::Tab::presets); }},
        {QStringLiteral("shape-hovered-knob"),
         [](Scene& s) {
             s.selectTab(Editor::Tab::shape);
             if (ShapeSection* shape = s.shape()) {
                 // Scrolling to the last knob brings the lower end of the section into view, while
                 // the hover goes to the first. Both calls need at least one knob.
                 s.editor()->scrollArea()->ensureWidgetVisible(shape->knobs().back(), 0, 0);
                 sendEnter(shape->knobs().front());
             }
         },
         [](Scene& s) {
             // Without this the knob would still look hovered in the shots that follow.
             if (ShapeSection* shape = s.shape())
                 sendLeave(shape->knobs().front());
         }},
        {QStringLiteral("shape-pressed-tile"),
         [](Scene& s) {
             s.selectTab(Editor::Tab::shape);
             if (ShapeSection* shape = s.shape()) {
                 Tile* tile = shape->grid()->tile(4);
                 // Must come before the press, because mapToGlobal gives a different point once
                 // the area has scrolled.
                 s.editor()->scrollArea()->ensureWidgetVisible(tile, 0, 0);
                 const QPointF at(tile->width() / 2.0, tile->height() / 2.0);
                 QMouseEvent press(QEvent::MouseButtonPress, at, tile->mapToGlobal(at), Qt::LeftButton,
                                   Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(tile, &press);
             }
         },
         [](Scene& s) {
             if (ShapeSection* shape = s.shape()) {
                 // Released outside: no click.
                 Tile* tile = shape->grid()->tile(4);
                 const QPointF away(-100, -100);
                 QMouseEvent release(QEvent::MouseButtonRelease, away, tile->mapToGlobal(away), Qt::LeftButton,
                                     Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(tile, &release);
             }
         }},
        {QStringLiteral("shape-photo"),
         [](Scene& s) {
             // Painted here, so the shot needs no picture from outside. The painter is ended
             // before the image is saved.
             QImage photo(64, 40, QImage::Format_RGB32);
             QPainter painter(&photo);
             painter.fillRect(photo.rect(), QColor(0x30, 0x60, 0x90));
             painter.fillRect(QRect(10, 8, 30, 20), QColor(0xE0, 0xA0, 0x40));
             painter.end();
             const QString path = QDir(s.folder).filePath(
                 QStringLiteral("a holiday photo with a rather long name from the beach 2025.png"));
             photo.save(path);
             // Starts from the current look and changes just the pattern and the path. It is
             // committed as one change, which the single undo in tearDown takes back.
             Look look = s.store.look();
             look.pattern = Pattern::image;
             look.imagePath = path;
             s.store.commitLook(look);
             s.selectTab(Editor::Tab::shape);
         },
         [](Scene& s) { s.store.undo(); }},
        {QStringLiteral("color-hovered-swatch"),
         [](Scene& s) {
             s.selectTab(Editor::Tab::color);
             if (ColorTab* color = s.color()) {
                 // Relies on the palettes of the user's own that main puts into the store.
                 PaletteSwatch* mine = color->swatchGrid()->userSwatch(1);
                 s.editor()->scrollArea()->ensureWidgetVisible(mine, 0, 0);
                 sendEnter(mine);
             }
         },
         [](Scene& s) {
             if (ColorTab* color = s.color())
                 sendLeave(color->swatchGrid()->userSwatch(1));
         }},
        {QStringLiteral("color-palette-editor"),
         [](Scene& s) {
             s.selectTab(Editor::Tab::color);
             if (ColorTab* color = s.color()) {
                 // The editor scrolls the box into view as an edit begins.
                 color->actions().editCustomPalette(0);
                 // Follows the start of the edit, since a stop is chosen within the palette being
                 // edited. Cancelling the draft in tearDown drops the edit.
                 color->actions().selectStop(1);
             }
         },
         [](Scene& s) { s.store.cancelDraftStops(); }},
        {QStringLiteral("color-more-palettes"),
         [](Scene& s) {
             s.selectTab(Editor::Tab::color);
             if (Editor* e = s.editor()) {
                 QScrollBar* bar = e->scrollArea()->verticalScrollBar();
                 // Half way down, whatever the length: a maximum of 600 gives 300, and 0 stays 0
                 // when everything fits.
                 bar->setValue(bar->maximum() / 2);
             }
         },
         [](Scene& s) {
             if (Editor* e = s.editor())
                 e->scrollArea()->verticalScrollBar()->setValue(0);
         }},
        {QStringLiteral("export-menu"),
         [](Scene& s) {
             // Selects no tab, so the menu opens over the tab of the shot before it, which is
             // Color when every shot is taken. The menu is a window of its own, so it appears in
             // the screen picture and not in the panel's own.
             if (Editor* e = s.editor())
                 e->header()->exportMenu()->popUp();
         },
         [](Scene& s) {
             // An open menu would otherwise widen the area grabScreen reads for later shots.
             if (Editor* e = s.editor())
                 if (QMenu* menu = e->header()->exportMenu()->menu())
                     menu->close();
         }},
    };
}

// The panel and every open menu, as the X server shows them.
QImage grabScreen(const EdgeController& controller) {
    // Rounds outwards, so no partly covered pixel is cut off: edges at 10.4 and 20.6 become 10 and
    // 21.
    QRect area = controller.panelFrame().toAlignedRect();
    // Menus are top-level windows and can stay in this list after closing, hence the test for
    // visibility. The area grows to the rectangle around the panel and the menus, with any
    // backdrop between them.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(window) && window->isVisible())
            area |= window->frameGeometry();
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // The arguments are eaten from the front in a fixed order, and what remains are shot names.
    // The first is taken as the folder in any case, so "editor_preview shape" writes all shots
    // into a folder called shape.
    const QString folder = args.isEmpty() ? QStringLiteral(".") : args.takeFirst();
    Edge edge = Edge::left;
    if (!args.isEmpty() && (args.front() == QLatin1String("left") || args.front() == QLatin1String("right")))
        edge = args.takeFirst() == QLatin1String("right") ? Edge::right : Edge::left;
    double liveSeconds = 0;
    // Needs the number after it. A lone "live" at the end stays in the list and is read as a shot
    // name.
    if (args.size() >= 2 && args.front() == QLatin1String("live")) {
        args.removeFirst();
        liveSeconds = args.takeFirst().toDouble();
    }
    const QStringList wanted = args;
    QDir().mkpath(folder);

    QTemporaryDir data;
    // Set before the store is made, so that the wallpaper data and the settings share the
    // temporary folder.
    Wallpaper::setDataFolder(data.filePath(QStringLiteral("data")));
    Defaults defaults(data.filePath(QStringLiteral("defaults.json")));
    Store store(defaults);
    Renderer::setStore(&store);
    store.setEdge(edge);
    // A look on the desktop, an undo history and a few presets.
    Look look;
    look.pattern = Pattern::aurora;
    look.palette = 5;
    store.commitLook(look);
    store.setAppliedMotion(true);
    store.setMotion(true);
    store.setDesktop(look);
    // Copies of the first look, so the second keeps palette 5 and the third replaces it with 40.
    Look second = look;
    second.pattern = Pattern::ripple;
    second.dither = Dither::halftone;
    Look third = look;
    third.pattern = Pattern::cells;
    third.palette = 40;
    store.setPresets({{QUuid::createUuid(), QStringLiteral("Dusk"), look, true},
                      {QUuid::createUuid(), QStringLiteral("Halftone ripple"), second, false},
                      {QUuid::createUuid(), QStringLiteral("A preset with a very long name indeed"), third, true}});
    // Two palettes of the user's own for the Color tab.
    store.setCustomPalettes({{0x1B1F3B, 0x53354A, 0xA64942, 0xFE7867, 0xFFD3B5}, {0x0D1B2A, 0x415A77, 0xE0E1DD}});

    // Something to see through the panel's transparent parts.
    Backdrop backdrop;

    PlacedPointer pointer;
    EdgeController::Environment environment;
    environment.store = &store;
    environment.pointer = &pointer;
    EdgeController controller(environment);
    // Set before the panel is installed and opened, so that the factory is there when the panel
    // needs its editor. It is built on the store and the controller's state, so it is cleared
    // again before they go.
    EdgeRoot::editorFactory() = makeEditorFactory(store, controller.state());
    controller.setInstalled(true);
    controller.install();
    controller.setMode(EdgeState::Mode::open);
    // Puts the pointer inside the open panel; until now it reported (-1000, -1000), far outside
    // it.
    pointer.at = controller.screenRect(EdgeState::Mode::open).center().toPoint();
    runFor(1.0);
    if (liveSeconds > 0)
        runFor(liveSeconds);

    Scene scene{store, controller, data.path()};
    int taken = 0;
    for (const Shot& shot : shots()) {
        // Shots are taken in the order of the list, not of the command line, and a name that
        // matches none is passed over.
        if (!wanted.isEmpty() && !wanted.contains(shot.name))
            continue;
        shot.setUp(scene);
        // Gives animations and drawing time to finish. No events are run between the two pictures,
        // so both are taken of the same state.
        runFor(0.8);
        if (EdgePanel* panel = controller.panel())
            panel->grab().save(QDir(folder).filePath(shot.name + QStringLiteral(".png")));
        grabScreen(controller).save(QDir(folder).filePath(shot.name + QStringLiteral("-screen.png")));
        if (shot.tearDown)
            shot.tearDown(scene);
        // Lets the state that was taken back fade before the next set-up.
        runFor(0.3);
        ++taken;
    }
    std::printf("%d shots in %s\n", taken, qPrintable(QDir(folder).absolutePath()));
    // Undone while the locals are alive: first the factory, so no new editor is made, then the
    // panel, then the renderer's pointer to the store.
    EdgeRoot::editorFactory() = nullptr;
    controller.teardownPanel();
    Renderer::setStore(nullptr);
    return 0;
}
