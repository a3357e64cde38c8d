#pragma once

// A controller of the edge handle over a store of its own, a fake pointer, a
// fixed screen and virtual time, with every animation instant.

#include "model/Store.h"
#include "model/StoreFixture.h"
#include "platform/PointerSource.h"
#include "platform/VirtualTime.h"
#include "render/PassthroughView.h"
#include "render/Renderer.h"
#include "shell/EdgeController.h"
#include "shell/EdgePanel.h"
#include "shell/RetiredWidgets.h"
#include "support/TempDefaults.h"
#include "ui/Animations.h"

#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A pointer that is where the test puts it; it counts how often it is read.
class FakePointer final : public PointerSource {
public:
    QPoint position() const override {
        ++reads;
        return at;
    }
    void moveTo(const QPoint& point) {
        at = point;
        Q_EMIT moved();
    }
    void press(const QPoint& point) {
        at = point;
        Q_EMIT pressed(point);
    }
    void release() { Q_EMIT released(); }
    QPoint at{-1000, -1000};
    mutable int reads = 0;
};

class EdgeFixture : public ::testing::Test {
protected:
    EdgeFixture() {
        RetiredWidgets::setMainLoopLevel(0);
        Renderer::setStore(&store);
        store.setRandomSource(&random);
    }
    ~EdgeFixture() override {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Renderer::setStore(nullptr);
        RetiredWidgets::setMainLoopLevel(1);
    }

    EdgeController& make() {
        EdgeController::Environment environment;
        environment.store = &store;
        environment.pointer = &pointer;
        environment.visibleFrame = [this] { return visible; };
        environment.makePresetsMenu = [this] {
            ++menusMade;
            auto* menu = new QMenu;
            menu->addAction(QStringLiteral("Ember"));
            menu->addAction(QStringLiteral("Save as Preset..."));
            return menu;
        };
        environment.panelPlaceable = [this] { return panelPlaceable; };
        controller = std::make_unique<EdgeController>(environment);
        return *controller;
    }
    EdgeController& installed() {
        EdgeController& c = controller ? *controller : make();
        c.setInstalled(true);
        c.install();
        return c;
    }
    // Moves the pointer and lets the queued track run.
    void moveTo(const QPoint& point) {
        pointer.moveTo(point);
        time.runDue();
    }
    void moveTo(const QPointF& point) { moveTo(point.toPoint()); }
    // The handle on `edge`: installed the first time, rebuilt there after.
    void placeOn(Edge edge) {
        store.setEdge(edge);
        if (controller && controller->isInstalled())
            controller->rebuildPanel();
        else
            installed();
    }
    QRectF rectOf(EdgeState::Mode mode) const { return controller->screenRect(mode); }

    Animations::InstantScope instant{true};
    VirtualTime time{1000.0};
    VirtualTime::Scope scope{time};
    TempDefaults defaults;
    Store store{*defaults};
    CountingRandom random;
    FakePointer pointer;
    std::optional<QRect> visible = QRect(0, 0, 1440, 900);
    int menusMade = 0;
    bool panelPlaceable = true;  // the compositor keeps the panel at the edge
    std::unique_ptr<EdgeController> controller;
};
