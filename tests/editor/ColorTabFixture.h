#pragma once

#include "ControlTestSupport.h"
#include "editor/ColorSection.h"
#include "editor/color/ColorTab.h"
#include "editor/color/PaletteEditorBox.h"
#include "editor/color/StopsStrip.h"
#include "editor/color/SwatchGrid.h"
#include "editor/controls/ColorField.h"
#include "editor/controls/PaletteSwatch.h"
#include "model/Store.h"
#include "support/ScriptedAlerts.h"
#include "support/ScriptedPanels.h"
#include "platform/Alerts.h"
#include "platform/FilePanels.h"
#include "platform/VirtualTime.h"
#include "support/TempDefaults.h"
#include "ui/Animations.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// The Color tab made as the editor makes it, over a store of its own, shown
// in a column of the editor's content width, in virtual time.
class ColorTabTest : public ::testing::Test {
protected:
    static constexpr int contentWidth = 280;

    void SetUp() override {
        AlertPresenter::setShared(&alerts);
        FilePanels::setShared(&panels);
    }
    void TearDown() override {
        host.reset();
        FilePanels::setShared(nullptr);
        AlertPresenter::setShared(nullptr);
    }

    // Stores the user's palettes and makes the tab (as each opening does).
    void open(const std::vector<std::vector<Rgb>>& palettes = {}) {
        store.setCustomPalettes(palettes);
        host = std::make_unique<QWidget>();
        host->setFixedWidth(contentWidth);
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        tab = static_cast<ColorTab*>(makeColorSection(store, host.get()));
        layout->addWidget(tab);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        settle();
    }

    // Lets layouts and repaints run (no scheduled work: time stands still).
    void settle() {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }

    void setLook(const std::function<void(Look&)>& change) {
        Look look = store.look();
        change(look);
        store.setLook(look);
    }

    void click(QWidget* widget, QPoint at = {-1, -1}) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        if (at.x() < 0)
            at = QPoint(widget->width() / 2, widget->height() / 2);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    PaletteSwatch* builtin(int row) const { return tab->builtinSwatch(row); }
    PaletteSwatch* mine(int index) const { return tab->swatchGrid()->userSwatch(index); }
    PaletteEditorBox* box() const { return tab->paletteEditor(); }
    bool editorShown() const { return box() && box()->isVisible(); }
    StopsStrip* strip() const { return box()->strip(); }
    ColorField* field() const { return box()->field(); }

    // The swatch of the user's palette `index` as the pointer over it shows
    // it, with its icons.
    PaletteSwatch* hovered(int index) {
        PaletteSwatch* swatch = mine(index);
        sendEnter(swatch);
        return swatch;
    }
    // Clicks the trash of the user's palette `index`; the alert comes on the
    // next turn.
    void clickTrash(int index) {
        PaletteSwatch* swatch = hovered(index);
        click(swatch, swatch->deleteIconRect().center().toPoint());
    }
    void clickPencil(int index) {
        PaletteSwatch* swatch = hovered(index);
        click(swatch, swatch->editIconRect().center().toPoint());
    }

    std::vector<Rgb> stopColours() const {
        std::vector<Rgb> colours;
        for (int i = 0; i < strip()->chipCount(); ++i)
            colours.push_back(strip()->chip(i)->colour());
        return colours;
    }

    Animations::InstantScope instant;
    VirtualTime time;
    VirtualTime::Scope timeScope{time};
    TempDefaults defaults;
    Store store{*defaults};
    ScriptedAlerts alerts;
    ScriptedPanels panels;
    std::unique_ptr<QWidget> host;
    ColorTab* tab = nullptr;
};
