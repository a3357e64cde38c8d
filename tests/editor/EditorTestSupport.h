#pragma once

// The editor over a store of its own, in virtual time with every animation
// instant: thumbnails from a recording stand-in, scripted file panels and
// alerts, one fixed screen and a data folder of its own.

#include "ControlTestSupport.h"
#include "FakeThumbnailRender.h"
#include "editor/Editor.h"
#include "editor/EditorScrollArea.h"
#include "editor/ThumbnailCache.h"
#include "editor/controls/Tile.h"
#include "editor/tabs/TileGrid.h"
#include "model/Store.h"
#include "platform/AppPresence.h"
#include "platform/Screens.h"
#include "platform/VirtualTime.h"
#include "render/Renderer.h"
#include "render/Wallpaper.h"
#include "shell/EdgeState.h"
#include "support/ScriptedAlerts.h"
#include "support/ScriptedPanels.h"
#include "support/TempDefaults.h"
#include "ui/Animations.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A photo file of `width` by `height` pixels in `folder`.
inline QString writePhoto(const QString& folder, const QString& name, int width = 24, int height = 16) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 90, 40));
    const QString path = QDir(folder).filePath(name);
    image.save(path);
    return path;
}

// Every look a batch of the stand-in render was given, in order.
inline std::vector<Look> renderedLooks(const FakeRender& render) {
    std::vector<Look> looks;
    for (const FakeRender::Call& call : render.calls)
        looks.insert(looks.end(), call.looks.begin(), call.looks.end());
    return looks;
}

// A click as the pointer makes it: press and release in the middle.
inline void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, Qt::NoModifier, QRect(QPoint(), widget->size()).center());
}

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() {
        Renderer::setStore(&store);
        ThumbnailCache::shared().clear();
        ThumbnailCache::shared().setRender(render.function());
        FilePanels::setShared(&panels);
        AlertPresenter::setShared(&alerts);
        Wallpaper::setDataFolder(data.filePath(QStringLiteral("data")));
    }
    ~EditorFixture() override {
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Wallpaper::waitForExports();
        Wallpaper::setDataFolder(QString());
        AppPresence::shared().setPolicy(AppPresence::Policy::accessory);
        AlertPresenter::setShared(nullptr);
        FilePanels::setShared(nullptr);
        ThumbnailCache::shared().setRender({});
        ThumbnailCache::shared().clear();
        Renderer::setStore(nullptr);
    }

    // The editor at the open panel's size, shown; `height` is the panel's.
    // With `settled`, what it left for the next event-loop turn has run.
    Editor& open(int height = 720, bool settled = true) {
        editor = std::make_unique<Editor>(store, state, [this] { ++closes; });
        editor->resize(312, height);
        editor->show();
        if (settled)
            settle();
        return *editor;
    }
    // Runs what is due now and lays everything out.
    void settle() {
        time.runDue();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    template <class Section>
    Section* section(Editor::Tab tab) {
        editor->selectTab(tab);
        settle();
        return qobject_cast<Section*>(editor->section(tab));
    }
    // Where an item of the scrolling section stands in its viewport, and
    // whether it is wholly visible there.
    QRect inView(const QWidget* item) const {
        QWidget* viewport = editor->scrollArea()->viewport();
        return QRect(item->mapTo(viewport, QPoint(0, 0)), item->size());
    }
    bool fullyInView(const QWidget* item) const {
        return editor->scrollArea()->viewport()->rect().contains(inView(item));
    }

    Animations::InstantScope instant{true};
    VirtualTime time{1000.0};
    VirtualTime::Scope timeScope{time};
    TempDefaults defaults;
    Store store{*defaults};
    EdgeState state;
    FakeRender render;
    ScriptedPanels panels;
    ScriptedAlerts alerts;
    QTemporaryDir data;
    Screens::Override screens{{ScreenInfo{QRect(0, 0, 1440, 900), 2, QStringLiteral("eDP-1")}}};
    std::unique_ptr<Editor> editor;
    int closes = 0;
};
