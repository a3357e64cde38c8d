// The editor in the real edge panel: made on entering open mode, filling
// the open rectangle, gone after leaving it, and leaving nothing dangling
// whatever was going on when the panel closed.
#include "EditorTestSupport.h"
#include "editor/Editor.h"
#include "editor/EditorHeader.h"
#include "editor/EditorInstall.h"
#include "editor/EditorPreview.h"
#include "render/LivePreview.h"
#include "render/PassthroughView.h"
#include "editor/ExportMenu.h"
#include "editor/controls/IconButton.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Press.h"
#include "editor/tabs/PresetsSection.h"
#include "editor/tabs/ShapeSection.h"
#include "shell/EdgeTestSupport.h"
#include "support/ScriptedAlerts.h"
#include "support/ScriptedPanels.h"
#include "ui/AnimationDriver.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

using Mode = EdgeState::Mode;

// Starts each test without an open editor; openEditor() builds the controller and
// closeAndCollect() tears the editor down. The thumbnail cache, alert presenter and editor factory
// are shared by the whole process, so the fixture puts its own in and takes them out again.
class EditorPanel : public EdgeFixture {
protected:
    EditorPanel() {
        ThumbnailCache::shared().clear();
        ThumbnailCache::shared().setRender(render.function());
        AlertPresenter::setShared(&alerts);
    }
    // The order matters. Clearing the factory first means no new editor can be made, then the
    // controller goes, and the flush destroys widgets queued with deleteLater() while the fake
    // renderer and scripted alerts are still installed. Those two are members that die after this
    // body, so the shared pointers to them are dropped last.
    ~EditorPanel() override {
        EdgeRoot::editorFactory() = nullptr;
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AlertPresenter::setShared(nullptr);
        ThumbnailCache::shared().setRender({});
        ThumbnailCache::shared().clear();
    }
    // Opens the panel and returns its editor, or null if the root holds none. The first call
    // creates the controller; later calls reuse it, which is how a reopened editor can find the
    // state kept from the previous one.
    Editor* openEditor() {
        if (!controller) {
            installed();
            // Comes after installed() because the factory takes the controller's state, and before
            // setMode() because entering open mode is what asks for an editor.
            EdgeRoot::editorFactory() = makeEditorFactory(store, controller->state());
        }
        controller->setMode(Mode::open);
        time.runDue();
        return editor();
    }
    Editor* editor() const { return qobject_cast<Editor*>(controller->panel()->root()->editor()); }
    // Deferred deletions are sent by hand because no event loop runs between the lines of a test.
    // Without this, the QPointer checks that follow would still see a living editor.
    void closeAndCollect() {
        controller->setMode(Mode::handle);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakeRender render;
    ScriptedAlerts alerts;
};

}  // namespace

TEST_F(EditorPanel, OpenModeShowsTheEditorInTheOpenRectangleOnTheKeptTab) {
    Editor* first = openEditor();
    ASSERT_TRUE(first);
    EdgeRoot* root = controller->panel()->root();
    EXPECT_EQ(first->parentWidget(), root->editorSlot());
    // The editor sits at the slot's origin, so the open frame's position is dropped and its size
    // alone is compared, rounded to whole pixels.
    EXPECT_EQ(first->geometry(), QRect(QPoint(0, 0), controller->state().frame(Mode::open, Edge::left,
                                                                                controller->panel()->size())
                                                         .size()
                                                         .toSize()));
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(controller->panel()->takesFocus());
    first->selectTab(Editor::Tab::dither);

    // A QPointer turns null on destruction. Comparing raw addresses would prove nothing, as the
    // second editor could be allocated where the first one was.
    QPointer<Editor> gone(first);
    click(first->header()->closeButton());
    EXPECT_EQ(controller->mode(), Mode::handle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(controller->panel()->takesFocus());

    Editor* second = openEditor();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->currentTab(), Editor::Tab::dither);
}

TEST_F(EditorPanel, TheEditorIsHiddenUntilItsFadeInBeginsAndFadesOutQuickly) {
    // Lets animations take their time here, so the fixture's clock can stop partway through a
    // fade.
    Animations::InstantScope animated(false);
    ASSERT_TRUE(openEditor());
    QWidget* slot = controller->panel()->root()->editorSlot();
    // A slot without an effect counts as fully opaque, so the same check works before, during and
    // after a fade.
    auto opacity = [&]() -> double {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(slot->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    // The clock moves first and the tick follows, so the driver computes its values for the new
    // time.
    auto advance = [&](double seconds) {
        time.advance(seconds);
        AnimationDriver::shared().tick();
    };
    // The preview's view is opaque only while nothing fades the editor:
    // Qt leaves what lies under an opaque widget unpainted, which would be a
    // hole in the fade.
    auto viewOpaque = [&] {
        LivePreview* live = this->editor()->preview()->preview();
        return live && live->view().testAttribute(Qt::WA_OpaquePaintEvent);
    };
    EXPECT_EQ(opacity(), 0);  // during the 0.12 s delay too
    EXPECT_FALSE(viewOpaque());
    advance(0.1);
    EXPECT_EQ(opacity(), 0);
    // The total is now 0.245 s: 0.12 s of delay and 0.125 s of fade. A linear fade would stand at
    // exactly 0.5 here; easing out puts it above.
    advance(0.02 + 0.125);  // half of the 0.25 s ease-out
    EXPECT_GT(opacity(), 0.5);
    EXPECT_LT(opacity(), 1);
    EXPECT_FALSE(viewOpaque());
    // Half faded in, the preview's place shows the panel's fill under it,
    // never a hole.
    EdgePanel* panel = controller->panel();
    const QImage drawn = panel->grab().toImage();
    EditorPreview* preview = this->editor()->preview();
    const QPoint middle = preview->mapTo(panel, preview->rect().center());
    // Leaves a few steps below 255 for rounding when half-transparent layers are blended.
    EXPECT_GE(qAlpha(drawn.pixel(middle)), 250);
    // Reaches 0.445 s, past the fade's end at 0.37 s.
    advance(0.2);
    EXPECT_FALSE(slot->graphicsEffect());  // no offscreen drawing once shown
    EXPECT_EQ(viewOpaque(), Renderer::contextAvailable());

    // From here the local name hides the fixture's editor() method, hence the explicit this->.
    QPointer<Editor> editor(this->editor());
    controller->setMode(Mode::handle);
    advance(0.04);
    EXPECT_GT(opacity(), 0);
    EXPECT_LT(opacity(), 1);
    EXPECT_FALSE(viewOpaque());
    // At 0.09 s the fade-out is over and the editor may be deleted; at 0.04 s it was still partly
    // visible.
    advance(0.05);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
}

TEST_F(EditorPanel, TheKeyboardMovesThroughTheEditorAndEscapeCloses) {
    Editor* editor = openEditor();
    ASSERT_TRUE(editor);
    EdgePanel* panel = controller->panel();
    // Qt reports no focus widget unless one of the application's windows is active.
    QApplication::setActiveWindow(panel);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), editor);  // keys reach it without a click
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_TRUE(editor->isAncestorOf(focused));
    // Undo is off with an empty history; Shuffle is the first control.
    EXPECT_EQ(focused, editor->header()->shuffleButton());
    const Look before = store.look();
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_NE(store.look(), before);
    // Sent to the button that has the focus, so this also shows that undo is reachable from a
    // child control.
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.look(), before);

    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_EQ(controller->mode(), Mode::handle);
}

TEST_F(EditorPanel, ClosingDuringAKnobDragKeepsTheDraggedValue) {
    Editor* editor = openEditor();
    auto* shape = qobject_cast<ShapeSection*>(editor->section(Editor::Tab::shape));
    Knob* warp = shape->knobs()[1];
    const QPoint start(warp->width() / 2, warp->height() / 2);
    // No release is ever sent, so the panel closes in the middle of the gesture.
    QTest::mousePress(warp, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(warp, start + QPoint(40, 0));
    const float dragged = store.look().warp;
    EXPECT_NE(dragged, 1.0f);
    QPointer<Knob> knob(warp);
    closeAndCollect();
    EXPECT_FALSE(knob);
    EXPECT_EQ(store.look().warp, dragged);
    // The value stays, but the unfinished drag leaves no undo step.
    EXPECT_TRUE(store.history().empty());
}

TEST_F(EditorPanel, ClosingWhileAPromptIsOpenStillRenamesAndLeavesNothingBehind) {
    store.setPresets({{QUuid::createUuid(), QStringLiteral("Old"), store.look(), true}});
    Editor* editor = openEditor();
    editor->selectTab(Editor::Tab::presets);
    auto* presets = qobject_cast<PresetsSection*>(editor->section(Editor::Tab::presets));
    ASSERT_TRUE(presets);
    presets->popUpMenu(store.presets().front(), QPoint(100, 100));
    QPointer<QMenu> menu(presets->menu());
    ASSERT_TRUE(menu);
    QPointer<Editor> alive(editor);
    // The callback closes the panel and destroys the editor while the prompt is being answered, so
    // the rename has to finish without the widgets that started it.
    alerts.answers = {{AlertResponse::firstButton, QStringLiteral("New"), [&] { closeAndCollect(); }}};
    menu->actions().front()->trigger();
    // Triggering an action from code does not close its menu as a click would.
    menu->close();
    time.runDue();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(menu);
    EXPECT_EQ(store.presets().front().name, QStringLiteral("New"));
}

TEST_F(EditorPanel, ClosingWhileTheSavePanelIsOpenStillExportsTheDraft) {
    ScriptedPanels panels;
    FilePanels::setShared(&panels);
    QTemporaryDir folder;
    panels.answer = folder.filePath(QStringLiteral("out.png"));
    Editor* editor = openEditor();
    QPointer<Editor> alive(editor);
    // Runs while the save panel is up, so the export continues after its menu and header are gone.
    panels.during = [&] { closeAndCollect(); };
    ExportMenu* exportMenu = editor->header()->exportMenu();
    exportMenu->popUp();
    exportMenu->menu()->actions().back()->trigger();  // Square
    exportMenu->menu()->close();
    time.runDue();
    EXPECT_FALSE(alive);
    ASSERT_EQ(panels.suggested.size(), 1);
    EXPECT_EQ(panels.suggested.front(), QStringLiteral("Tobrenvalt Flow 2048x2048.png"));
    // The file has to be complete before it is read back, and before the temporary folder is
    // removed.
    Wallpaper::waitForExports();
    if (Renderer::contextAvailable()) {
        EXPECT_EQ(QImage(*panels.answer).size(), QSize(2048, 2048));
    }
    FilePanels::setShared(nullptr);
}

TEST_F(EditorPanel, ClosingWithTheExportMenuOpenTakesTheMenuAway) {
    Editor* editor = openEditor();
    ExportMenu* exportMenu = editor->header()->exportMenu();
    exportMenu->popUp();
    QPointer<QMenu> menu(exportMenu->menu());
    ASSERT_TRUE(menu);
    closeAndCollect();
    EXPECT_FALSE(menu);
    // A right click on a preset tile whose menu would open after the close
    // opens nothing.
    store.setPresets({{QUuid::createUuid(), QStringLiteral("P"), store.look(), true}});
    editor = openEditor();
    editor->selectTab(Editor::Tab::presets);
    auto* presets = qobject_cast<PresetsSection*>(editor->section(Editor::Tab::presets));
    Tile* tile = presets->grid()->tile(0);
    // The request is delivered now, but the panel closes before the due work runs, so a menu
    // postponed to that point would find its tile gone.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), tile->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(tile, &request);
    closeAndCollect();
    time.runDue();
    // There is no pointer to a menu that should not exist, so all top-level windows are searched.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu*>(window) && window->isVisible());
}
