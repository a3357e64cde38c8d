// Draws every editor control in its states on the editor's dark column, for
// looking at them by eye:
//   controls.png         what the widgets paint (QWidget::grab)
//   controls-screen.png  the same window read back from the X server, as a
//                        compositor (or none) shows it
//
// usage: controls_preview [folder] [seconds on screen] [live]
// With "live" the controls start at rest, animate in real time and take the
// real pointer (drive them with xdotool); the pictures are taken at the end.
// Runs with an X server with OpenGL (xvfb-run works) for the tile pictures;
// never touches the user's settings.

#include "Backdrop.h"
#include "PanelShape.h"
#include "editor/ThumbnailCache.h"
#include "editor/controls/ColorField.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/HoverLabel.h"
#include "editor/controls/IconButton.h"
#include "editor/controls/Knob.h"
#include "editor/controls/PaletteSwatch.h"
#include "editor/controls/SmallButton.h"
#include "editor/controls/Tile.h"
#include "editor/controls/ToggleRow.h"
#include "model/Palette.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/Symbol.h"
#include "platform/VirtualTime.h"
#include "render/Renderer.h"
#include "ui/Animations.h"
#include "ui/Shapes.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>

namespace {

// The edge panel's open shape: near-black with a faint border.
class Column final : public QWidget {
public:
    // The 16-point margins leave 340 of the fixed 372 for the controls. The layout is also kept in
    // layout_ with its own type, because addGap and addStretch need calls of QVBoxLayout that the
    // plain QLayout from layout() does not offer.
    explicit Column(QWidget* parent) : QWidget(parent) {
        setFixedWidth(372);
        HoverLabel::setTipHost(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(6);
        layout_ = layout;
    }

    // A caption naming the state, then the control.
    template <class W>
    W* add(const QString& caption, W* control) {
        auto* label = new QLabel(caption, this);
        label->setFont(ControlStyle::font(9, QFont::Medium));
        QPalette colours = label->palette();
        // QLabel draws its text in the WindowText role, so changing this one colour recolours the
        // caption and leaves the rest of the palette alone.
        colours.setColor(QPalette::WindowText, QColor(120, 200, 255));
        label->setPalette(colours);
        layout_->addWidget(label);
        // Callers pass a control made without a parent. From here on the column owns it and Qt
        // deletes it with the window, so callers must not.
        control->setParent(this);
        layout_->addWidget(control);
        // Handed back in its own type, so that main can keep the pointer and send events to the
        // control later.
        return control;
    }
    // Wraps the controls in one bare widget and passes that to add(), so the whole row gets a
    // single caption. Zero margins line the row up with controls that were added directly. A plain
    // QWidget at the end of the list has no size of its own and can take up spare width.
    void addRow(const QString& caption, const std::vector<QWidget*>& controls, int spacing = 6) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(spacing);
        for (QWidget* control : controls) {
            control->setParent(row);
            layout->addWidget(control);
        }
        add(caption, row);
    }
    void addGap(int points) { layout_->addSpacing(points); }
    // The columns sit side by side at one height. In a shorter column the stretch takes what is
    // left over, so its controls stay at the top instead of spreading out.
    void addStretch() { layout_->addStretch(1); }

protected:
    void paintEvent(QPaintEvent*) override { paintPanelShape(*this); }

private:
    QVBoxLayout* layout_;
};

// Every symbol name with its icon, in two weights.
class SymbolSheet final : public QWidget {
public:
    // The names run in two columns, so the row count is half their number, rounded up: 5 names
    // give (5 + 1) / 2 = 3 rows, 72 points high. The height is fixed because the sheet has no
    // layout or size hint to ask for room with.
    SymbolSheet() { setFixedHeight(int((Symbol::names().size() + 1) / 2) * rowHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(ControlStyle::font(10));
        const QStringList names = Symbol::names();
        for (int i = 0; i < names.size(); ++i) {
            // Names fill the sheet row by row. For i = 3 the column is 1 and the row is 1, so at a
            // width of 340 the cell starts at (170, 24).
            const QPointF origin((i % 2) * width() / 2.0, (i / 2) * rowHeight);
            Symbol::paint(painter, names[i], origin + QPointF(12, rowHeight / 2.0), 15, SymbolWeight::regular,
                          Qt::white);
            Symbol::paint(painter, names[i], origin + QPointF(36, rowHeight / 2.0), 15, SymbolWeight::bold,
                          Qt::white);
            // Set again for each name, after its icons, so that the text colour does not depend on
            // the pen Symbol::paint leaves behind.
            painter.setPen(ControlStyle::white(0.62));
            painter.drawText(QRectF(origin + QPointF(52, 0), QSizeF(width() / 2.0 - 52, rowHeight)),
                             Qt::AlignLeft | Qt::AlignVCenter, names[i]);
        }
    }

private:
    static constexpr int rowHeight = 24;
};

// Hovers a widget without moving the real pointer. sendEvent delivers at once and does not take
// the event over, so it can live on the stack. The widget must be laid out and its window placed
// first, or the centre and the mapped positions are wrong.
void enter(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Presses the left button and sends no release, so the control stays pressed for the picture.
void press(QWidget* widget, QPointF at = {-1, -1}) {
    // The default of (-1, -1) stands for the widget's centre. Only x is tested, so a point with a
    // negative x is replaced as a whole.
    if (at.x() < 0)
        at = QPointF(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
}

// Continues a press() as a drag. A move is not caused by a button, hence NoButton, but the left
// button is still reported as held.
void moveTo(QWidget* widget, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
}

Binding<float> value(float v) { return Binding<float>::stored(v); }

Look tileLook(Pattern pattern, int palette) {
    Look look;
    look.pattern = pattern;
    look.palette = palette;
    return look;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Arguments are taken by position, so "live" counts only in third place, after a folder and a
    // number of seconds. Seconds that do not parse become 0, and the pictures are then taken as
    // soon as the event loop runs.
    const QString folder = app.arguments().value(1, QStringLiteral("."));
    const double seconds = app.arguments().value(2, QStringLiteral("0.5")).toDouble();
    const bool live = app.arguments().value(3) == QLatin1String("live");
    QDir().mkpath(folder);

    // Declared before the defaults and the store, so it is destroyed after them and its folder
    // outlasts both.
    QTemporaryDir settings;
    Defaults defaults(settings.filePath(QStringLiteral("defaults.json")));
    Store store(defaults);
    // The renderer is given the address of a local. It is set before the thumbnails are asked for
    // and taken back before main returns.
    Renderer::setStore(&store);

    Animations::setInstant(!live);
    VirtualTime time;
    // Optional because the scope must last until main ends, yet exist only when not live. It is
    // entered before any control is built; a live run keeps real time.
    std::optional<VirtualTime::Scope> scope;
    if (!live)
        scope.emplace(time);

    // Something to see through the window's transparent corners.
    Backdrop backdrop;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls"));
    // Set together with the frameless flag before the window is shown, because the native window
    // is created with or without transparency.
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setWindowFlags(Qt::FramelessWindowHint);
    auto* columns = new QHBoxLayout(&window);
    // Three columns of 372, two gaps of 12 and two margins of 12 make the window 1164 wide.
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);

    // Knobs, switches, buttons.
    auto* first = new Column(&window);
    columns->addWidget(first);
    first->add(QStringLiteral("Knob at rest (Speed, logarithmic)"),
               new Knob(QStringLiteral("Speed"), value(0.35f), {0.01f, 2.0f}, 0.35f, std::nullopt, true));
    // This pointer and the others kept below are the controls that showStates puts into a state.
    // Those added without a variable stay as they were built.
    auto* hovered = first->add(QStringLiteral("Knob hovered (Contrast)"),
                               new Knob(QStringLiteral("Contrast"), value(1.15f), {0.5f, 3.0f}, 1.15f));
    auto* dragged = first->add(QStringLiteral("Knob dragging (Seed, stepped)"),
                               new Knob(QStringLiteral("Seed"), value(12), {0, 99}, 12, 1.0f));
    first->add(QStringLiteral("Knob at the lower bound (Grain)"),
               new Knob(QStringLiteral("Grain"), value(0), {0, 0.3f}, 0.04f));
    first->add(QStringLiteral("Toggle row off"), new ToggleRow(QStringLiteral("Invert"), Binding<bool>::stored(false)));
    first->add(QStringLiteral("Toggle row on"), new ToggleRow(QStringLiteral("Invert"), Binding<bool>::stored(true)));

    auto* restButton = new IconButton(QStringLiteral("shuffle"), QStringLiteral("Shuffle draft"), 26, [] {});
    auto* hoverButton = new IconButton(QStringLiteral("square.and.arrow.down"), QStringLiteral("Export PNG"), 26, [] {});
    auto* pressButton = new IconButton(QStringLiteral("xmark"), QStringLiteral("Close"), 26, [] {});
    auto* disabledButton = new IconButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), 26, [] {});
    disabledButton->setEnabled(false);
    auto* tipButton = new IconButton(QStringLiteral("xmark"), QStringLiteral("Close"), 26, [] {});
    first->addRow(QStringLiteral("Icon buttons: rest, hovered, pressed, disabled, tip shown"),
                  {restButton, hoverButton, pressButton, disabledButton, tipButton, new QWidget}, 10);
    first->addGap(34);  // room for the tip
    auto* pressedSmall = new SmallButton(QStringLiteral("Cancel"), false, {});
    first->addRow(QStringLiteral("Small buttons: unfilled, filled, pressed"),
                  {new SmallButton(QStringLiteral("From photo"), false, {}),
                   new SmallButton(QStringLiteral("Save"), true, {}), pressedSmall, new QWidget});
    first->addStretch();

    // Tiles.
    auto* second = new Column(&window);
    columns->addWidget(second);
    const std::vector<Look> looks{tileLook(Pattern::flow, 0), tileLook(Pattern::cells, 3), tileLook(Pattern::topo, 5),
                                  tileLook(Pattern::sonar, 1), tileLook(Pattern::plasma, 8)};
    // Comes before the tiles are built, because each tile is given its picture in the constructor,
    // from cachedThumbnail.
    prefetchThumbnails(looks);
    auto* tiles = new QWidget;
    auto* grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const QStringList names{QStringLiteral("Flow"), QStringLiteral("Cells"), QStringLiteral("Topo"),
                            QStringLiteral("Sonar"), QStringLiteral("Plasma"), QStringLiteral("Image")};
    std::vector<Tile*> tileWidgets;
    for (int i = 0; i < 6; ++i) {
        // There are five looks for six tiles. The last tile gets a null image, which gives the
        // placeholder.
        const QImage image = i < 5 ? cachedThumbnail(looks[size_t(i)]) : QImage();
        auto* tile = new Tile(names[i], i == 0, image, QStringLiteral("photo.badge.plus"), [] {});
        // Three tiles to a row: i = 4 lands in row 1, column 1.
        grid->addWidget(tile, i / 3, i % 3);
        tileWidgets.push_back(tile);
    }
    second->add(QStringLiteral("Tiles: selected, hovered, pressed / rest, rest, placeholder"), tiles);
    auto* longTile = new QWidget;
    auto* longRow = new QGridLayout(longTile);
    longRow->setContentsMargins(0, 0, 0, 0);
    longRow->setHorizontalSpacing(6);
    longRow->addWidget(new Tile(QStringLiteral("A preset with a long name"), false, cachedThumbnail(looks[2]),
                                QStringLiteral("square"), [] {}),
                       0, 0);
    longRow->addWidget(new Tile(QStringLiteral("Failed"), false, QImage(), QStringLiteral("square"), [] {}), 0, 1);
    // The empty third cell and the equal stretches keep these two tiles as wide as those in the
    // grid above, (340 - 2 * 6) / 3 or about 109, instead of half the column each.
    longRow->addWidget(new QWidget, 0, 2);
    for (int c = 0; c < 3; ++c)
        longRow->setColumnStretch(c, 1);
    second->add(QStringLiteral("Tiles: long caption, failed render"), longTile);
    second->add(QStringLiteral("Every symbol, regular and bold, 15 points"), new SymbolSheet);
    second->addStretch();

    // Swatches and the colour field.
    auto* third = new Column(&window);
    columns->addWidget(third);
    // The swatches below index this list up to 5, so it must hold at least six palettes.
    const auto& catalogue = Palette::builtIn();
    auto* swatches = new QWidget;
    auto* swatchGrid = new QGridLayout(swatches);
    swatchGrid->setContentsMargins(0, 0, 0, 0);
    swatchGrid->setHorizontalSpacing(6);
    swatchGrid->setVerticalSpacing(10);
    swatchGrid->addWidget(new PaletteSwatch(catalogue[0], true, [] {}), 0, 0);
    auto* hoveredBuiltin = new PaletteSwatch(catalogue[1], false, [] {});
    swatchGrid->addWidget(hoveredBuiltin, 0, 1);
    swatchGrid->addWidget(new PaletteSwatch(catalogue[2], false, [] {}), 0, 2);
    // The user's own palettes are given two more callbacks than the built-in ones, which is how
    // this sheet sets the two kinds apart.
    auto* hoveredMine = new PaletteSwatch(Palette{QStringLiteral("Mine 1"), {0x0B0503, 0xE0440E, 0xFFF1C9}, {}},
                                          false, [] {}, [] {}, [] {});
    swatchGrid->addWidget(hoveredMine, 1, 0);
    swatchGrid->addWidget(new PaletteSwatch(Palette{QStringLiteral("Mine 2 with a long name"),
                                                    {0x101820, 0x2A4D69, 0x4B86B4, 0xADCBE3, 0xE7EFF6}, {}},
                                            true, [] {}, [] {}, [] {}),
                          1, 1);
    swatchGrid->addWidget(new PaletteSwatch(catalogue[5], false, [] {}), 1, 2);
    third->add(QStringLiteral("Swatches: selected, hovered built-in, rest / hovered mine, selected mine, rest"),
               swatches);
    third->addGap(8);
    auto* fieldBox = new QWidget;
    auto* fieldLayout = new QVBoxLayout(fieldBox);
    // The side margins are shortened by the field's overhang, so what lies inside the overhang
    // still starts 10 from the box's edge. With an overhang of 4 the margin would be 6, and 6 + 4
    // = 10.
    fieldLayout->setContentsMargins(10 - ColorField::overhang, 10, 10 - ColorField::overhang, 10);
    auto* field = new ColorField(Binding<Rgb>::stored(0xE0440E));
    fieldLayout->addWidget(field);
    third->add(QStringLiteral("Colour field (E0440E) in the palette editor's box"), fieldBox);
    // Black has no hue of its own, so this one shows where the field puts the hue when the colour
    // does not give it.
    auto* edgeField = new ColorField(Binding<Rgb>::stored(0x000000));
    third->add(QStringLiteral("Colour field at black, hue at the left end"), edgeField);
    third->addStretch();

    window.adjustSize();
    window.move(40, 40);
    window.show();
    // Lets the show, layout and paint events through, so that showStates works with final sizes
    // and positions.
    app.processEvents();

    // The states, set by hand.
    const auto showStates = [&] {
        enter(hovered);
        // Drags 60 points to the right at a constant height. No release follows, so the knob is
        // still being dragged when the picture is taken.
        press(dragged, QPointF(50, 14));
        moveTo(dragged, QPointF(110, 14));
        enter(tipButton);
        // Steps the virtual clock just past the tip's delay, so the tip is due without any real
        // waiting. This needs the scope entered above, which is one reason why a live run does not
        // call showStates.
        time.advance(HoverLabel::delay + 0.01);
        // Hovered after the wait, so that only one tip shows.
        enter(hoverButton);
        // Entered before it is pressed, in the order a real pointer would cause. Several controls
        // are hovered at once here, which one pointer could not do.
        enter(pressButton);
        press(pressButton);
        press(pressedSmall);
        enter(tileWidgets[1]);
        enter(tileWidgets[2]);
        press(tileWidgets[2]);
        enter(hoveredBuiltin);
        enter(hoveredMine);
    };
    if (!live)
        showStates();

    // The wait is in real milliseconds, 500 for the default of 0.5 s. The lambda captures locals
    // by reference, which holds because it runs inside exec() below, while they are all alive.
    QTimer::singleShot(int(seconds * 1000), &app, [&] {
        window.grab().save(QDir(folder).filePath(QStringLiteral("controls.png")));
        const QRect frame = window.frameGeometry();
        window.screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QDir(folder).filePath(QStringLiteral("controls-screen.png")));
        std::printf("wrote %s/controls.png and controls-screen.png\n", qPrintable(folder));
        app.quit();
    });
    const int status = QApplication::exec();
    // Must happen before store goes out of scope, or the renderer would keep a dangling pointer.
    Renderer::setStore(nullptr);
    return status;
}
