// Draws the editor's Color tab on its own, in a column of the editor's
// content width on the panel's dark shape, for looking at it by eye:
//   color-grid.png     the top of the tab: core palettes, the user's, "Yours"
//   color-hover.png    the same with the pointer over a user palette
//   color-editor.png   an open palette editor (second stop selected)
//   color-more.png     "More palettes" scrolled half way
//   color-odd.png      hand-edited palettes: one colour, none, eight (edited)
//   color-full.png     the whole tab, top to bottom
//   color-screen.png   the editor picture read back from the X server, as a
//                      compositor (or none) shows it
//
// usage: color_preview [folder] [live]
// With "live" the window stays up with the real pointer and scheduler, for
// driving it with xdotool; close it to end. Never touches the user's settings.

#include "Backdrop.h"
#include "PanelShape.h"
#include "editor/ColorSection.h"
#include "editor/color/ColorTab.h"
#include "editor/color/PaletteEditorBox.h"
#include "editor/color/SwatchGrid.h"
#include "editor/controls/ControlStyle.h"
#include "editor/controls/HoverLabel.h"
#include "editor/controls/PaletteSwatch.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "render/Renderer.h"
#include "ui/Animations.h"
#include "ui/Shapes.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int contentWidth = 280;
constexpr int padding = 16;
constexpr int visibleHeight = 460;

// Lets layouts that wait on one another run.
void settle() {
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// The edge panel's open shape: near-black with a faint border, holding a
// scroll area without bars, as the editor stacks its tab sections.
class Column final : public QWidget {
public:
    explicit Column(Store& store) {
        setWindowTitle(QStringLiteral("Color tab"));
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowFlags(Qt::FramelessWindowHint);
        setFixedSize(contentWidth + 2 * padding, visibleHeight + 2 * padding);
        HoverLabel::setTipHost(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding, padding, padding, padding);
        scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 0, 0, 16);
        section = static_cast<ColorTab*>(makeColorSection(store, content));
        stack->addWidget(section);
        scroll->setWidget(content);
        content->setAutoFillBackground(false);  // setWidget turns it on
        layout->addWidget(scroll);
    }

    void scrollTo(int value) {
        settle();
        scroll->verticalScrollBar()->setValue(value);
    }
    int scrollRange() const { return scroll->verticalScrollBar()->maximum(); }
    // The least scrolling that shows the bottom of `widget`.
    void reveal(QWidget* widget) {
        settle();
        scroll->ensureWidgetVisible(widget, 0, 0);
    }

    QScrollArea* scroll;
    ColorTab* section;

protected:
    void paintEvent(QPaintEvent*) override { paintPanelShape(*this); }
};

void enter(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, 10);
    QEnterEvent event(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void save(QWidget& widget, const QString& folder, const QString& name) {
    settle();
    widget.grab().save(QDir(folder).filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = app.arguments().value(1, QStringLiteral("."));
    const bool live = app.arguments().value(2) == QLatin1String("live");
    QDir().mkpath(folder);
    Animations::setInstant(!live);

    QTemporaryDir settings;
    Defaults defaults(settings.filePath(QStringLiteral("defaults.json")));
    Store store(defaults);
    Renderer::setStore(&store);
    Look look = store.look();
    look.palette = 3;
    store.setLook(look);
    store.setCustomPalettes({{0x1B1F3B, 0x53354A, 0xA64942, 0xFE7867, 0xFFD3B5},
                             {0x0D1B2A, 0x415A77, 0xE0E1DD},
                             {0x2B2D42, 0x8D99AE, 0xEDF2F4, 0xEF233C}});

    // Something to see through the window's transparent corners.
    Backdrop backdrop;

    Column column(store);
    column.move(40, 40);
    column.show();
    if (live) {
        // Where to point xdotool.
        QTimer::singleShot(300, &app, [&] {
            PaletteSwatch* mine = column.section->swatchGrid()->userSwatch(1);
            const QPoint pencil = mine->mapToGlobal(mine->editIconRect().center().toPoint());
            const QPoint stripes = mine->mapToGlobal(QPoint(mine->width() / 2, PaletteSwatch::stripesHeight / 2));
            std::printf("Mine 2 stripes %d %d, pencil %d %d\n", stripes.x(), stripes.y(), pencil.x(), pencil.y());
            std::fflush(stdout);
        });
        return QApplication::exec();
    }

    QTimer::singleShot(300, &app, [&] {
        ColorTab& tab = *column.section;
        save(column, folder, QStringLiteral("color-grid.png"));

        PaletteSwatch* mine = tab.swatchGrid()->userSwatch(1);
        enter(mine);
        save(column, folder, QStringLiteral("color-hover.png"));
        leave(mine);

        tab.actions().editCustomPalette(0);
        tab.actions().selectStop(1);
        column.reveal(tab.paletteEditor());
        save(column, folder, QStringLiteral("color-editor.png"));
        const QRect frame = column.frameGeometry();
        QApplication::processEvents();
        column.screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QDir(folder).filePath(QStringLiteral("color-screen.png")));
        tab.actions().cancelPaletteEdit();

        column.scrollTo(column.scrollRange() / 2);
        save(column, folder, QStringLiteral("color-more.png"));

        store.setCustomPalettes({{0x3366CC}, {}, {0x111111, 0x333333, 0x555555, 0x777777, 0x999999, 0xBBBBBB, 0xDDDDDD,
                                                  0xFF00FF00 | 0xFFFFFF}});
        tab.actions().editCustomPalette(2);
        column.scrollTo(0);
        column.reveal(tab.paletteEditor());
        save(column, folder, QStringLiteral("color-odd.png"));
        tab.actions().cancelPaletteEdit();

        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        settle();
        QImage full(tab.size() + QSize(2 * padding, 2 * padding), QImage::Format_RGB32);
        full.fill(QColor::fromRgbF(0.035f, 0.035f, 0.035f));
        tab.render(&full, QPoint(padding, padding), QRegion(), QWidget::DrawChildren);
        full.save(QDir(folder).filePath(QStringLiteral("color-full.png")));
        std::printf("wrote the color-*.png pictures to %s\n", qPrintable(folder));
        app.quit();
    });
    const int status = QApplication::exec();
    Renderer::setStore(nullptr);
    return status;
}
