/*
 * Builds the editor's column over the store and the panel's state, and scrolls to what is being
 * edited. A click on a tab only writes its index to EdgeState; the resulting signal calls
 * showTab(), which hides the old section and builds or shows the new one. Look changes go to
 * followAnchor(), which scrolls when the selected item's id has changed, and a new palette draft
 * leads to the palette editor. The constructor shows the first tab and records the anchor and
 * draft state before connecting these signals, so opening scrolls nowhere.
 */
#include "editor/Editor.h"

#include "editor/ApplyBar.h"
#include "editor/ColorSection.h"
#include "editor/EditorHeader.h"
#include "editor/EditorPreview.h"
#include "editor/EditorScrollArea.h"
#include "editor/SegmentedBar.h"
#include "editor/controls/HoverLabel.h"
#include "editor/tabs/DitherSection.h"
#include "editor/tabs/PresetsSection.h"
#include "editor/tabs/ShapeSection.h"
#include "model/Store.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "shell/EdgeRoot.h"
#include "shell/EdgeState.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double anchorScrollDuration = 0.3;
constexpr double paletteEditorScrollDuration = 0.25;
const QString paletteEditorId = QStringLiteral("paletteEditor");

// The function-local static is made on first use, so setting a maker does not depend on the order
// in which statics of different files are initialised.
Editor::SectionMaker& colorSectionMaker() {
    static Editor::SectionMaker maker;
    return maker;
}

}  // namespace

QString Editor::title(Tab tab) {
    switch (tab) {
    case Tab::shape:
        return QStringLiteral("Shape");
    case Tab::color:
        return QStringLiteral("Color");
    case Tab::dither:
        return QStringLiteral("Dither");
    case Tab::presets:
        return QStringLiteral("Presets");
    }
    return {};
}

std::optional<Editor::Tab> Editor::tabFromTitle(const QString& title) {
    for (Tab tab : allTabs)
        if (Editor::title(tab) == title)
            return tab;
    return std::nullopt;
}

// A value that is not in allTabs counts as 0, so the result can always index sections_.
int Editor::indexOf(Tab tab) {
    const auto found = std::find(allTabs.begin(), allTabs.end(), tab);
    return found == allTabs.end() ? 0 : int(found - allTabs.begin());
}

// A stored 7 gives Presets and -1 gives Shape. The bound 3 is the last index of allTabs and has to
// change with it.
Editor::Tab Editor::tabAt(int storedIndex) { return allTabs[size_t(std::clamp(storedIndex, 0, 3))]; }

// followAnchor() looks the id up with findChild(), so an item must carry exactly this string as
// its objectName to be scrolled to.
QString Editor::scrollAnchor(Tab tab, const Look& look) {
    switch (tab) {
    case Tab::shape:
        return QStringLiteral("shape-%1").arg(int(look.pattern));
    case Tab::color:
        return look.custom ? QString() : QStringLiteral("palette-%1").arg(look.palette);
    case Tab::dither:
        return QStringLiteral("dither-%1").arg(int(look.dither));
    case Tab::presets:
        return {};
    }
    return {};
}

// A screen without height would make the division fail, so it counts as no screen. 1920 by 1080
// gives about 1.78.
double Editor::screenAspectRatio() {
    const std::vector<ScreenInfo> screens = Screens::list();
    if (screens.empty() || screens.front().geometry.height() <= 0)
        return 1.6;
    return double(screens.front().geometry.width()) / screens.front().geometry.height();
}

void Editor::setColorSectionMaker(SectionMaker maker) { colorSectionMaker() = std::move(maker); }

Editor::Editor(Store& store, EdgeState& state, std::function<void()> close, QWidget* parent)
    : QWidget(parent), store_(store), state_(state), close_(std::move(close)) {
    setAccessibleName(QStringLiteral("Wallpaper editor"));
    // The tips of the header's buttons hang over the preview; they live on
    // this widget, inside the panel's shape.
    HoverLabel::setTipHost(this);
    // White on the dark column for everything inside.
    QPalette dark = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, Qt::white);
    setPalette(dark);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, 0);
    column->setSpacing(0);
    auto closeAction = [this] {
        if (close_)
            close_();
    };
    header_ = new EditorHeader(store_, closeAction, this);
    preview_ = new EditorPreview(store_, screenAspectRatio(), this);
    applyBar_ = new ApplyBar(store_, this);
    std::vector<SegmentedBar::Segment> tabs;
    for (Tab tab : allTabs)
        tabs.push_back({QString(), title(tab)});
    tabBar_ = new SegmentedBar(tabs, tabSegmentHeight, QAccessible::PageTab,
                               [this](int index) { selectTab(allTabs[size_t(index)]); }, this);
    scroll_ = new EditorScrollArea(this);
    column->addWidget(header_);
    column->addSpacing(12);
    column->addWidget(preview_);
    column->addSpacing(10);
    column->addWidget(applyBar_);
    column->addSpacing(16);
    column->addWidget(tabBar_);
    column->addSpacing(12);
    // Only the scroll area has a stretch, so it takes the height that the rows above leave over.
    column->addWidget(scroll_, 1);

    // Both shortcuts work only while the focus is on the editor or on something inside it, which
    // is why showEvent() takes the focus.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, closeAction, Qt::WidgetWithChildrenShortcut);
    new QShortcut(QKeySequence::Undo, this, [this] { store_.undo(); }, Qt::WidgetWithChildrenShortcut);

    // Later changes of the parent arrive through eventFilter(). Its size and fading property are
    // read once here, because values set before the filter was installed send no further event.
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
        preview_->setFading(parent->property(EdgeRoot::fadingProperty).toBool());
    }

    // The first showing scrolls nowhere.
    showTab(false);
    anchor_ = scrollAnchor();
    hadDraft_ = store_.draftStops().has_value();
    connect(&state_, &EdgeState::editorTabChanged, this, [this] { showTab(true); });
    connect(&store_, &Store::lookChanged, this, &Editor::followAnchor);
    connect(&store_, &Store::draftStopsChanged, this, &Editor::draftChanged);
}

Editor::~Editor() = default;

Editor::Tab Editor::currentTab() const { return tabAt(state_.editorTab()); }

// Compares with the raw stored index, not the clamped one. With 9 stored, Presets is shown; a
// click on Presets then writes 3, and showTab() has nothing to do because that tab is already up.
void Editor::selectTab(Tab tab) {
    const int index = indexOf(tab);
    if (index != state_.editorTab())
        state_.setEditorTab(index);
}

QString Editor::scrollAnchor() const { return scrollAnchor(currentTab(), store_.look()); }

QWidget* Editor::makeSection(Tab tab) {
    QWidget* content = scroll_->content();
    switch (tab) {
    case Tab::shape:
        return new ShapeSection(store_, content);
    case Tab::color:
        // The maker is consulted when the section is built, so replacing it has no effect on an
        // editor whose Color tab has already been shown.
        return colorSectionMaker() ? colorSectionMaker()(store_, content) : makeColorSection(store_, content);
    case Tab::dither:
        return new DitherSection(store_, content);
    case Tab::presets:
        return new PresetsSection(store_, content);
    }
    return nullptr;
}

void Editor::showTab(bool scroll) {
    const Tab tab = currentTab();
    if (shown_ == tab)
        return;
    if (shown_) {
        if (QWidget* old = section(*shown_)) {
            // A section need not be a TabSection: for another widget the cast gives null, and it
            // is only hidden or shown.
            if (auto* tabSection = qobject_cast<TabSection*>(old))
                tabSection->setActive(false);
            old->hide();
        }
    }
    // A reference into sections_, so a section made below is stored there and found again next
    // time. The QPointer turns null if the section is deleted, and the next showing builds a new
    // one.
    QPointer<QWidget>& slot = sections_[size_t(indexOf(tab))];
    if (!slot) {
        slot = makeSection(tab);
        if (slot)
            scroll_->column()->addWidget(slot);
    }
    if (slot) {
        slot->show();
        if (auto* tabSection = qobject_cast<TabSection*>(slot.data()))
            tabSection->setActive(true);
    }
    tabBar_->setSelected(indexOf(tab), false);
    // Has to be set before followAnchor(), which searches the shown section for the anchor.
    shown_ = tab;
    if (scroll) {
        // Another tab starts at its top, then moves to its selected item.
        scroll_->scrollToTop();
        followAnchor();
    }
}

void Editor::followAnchor() {
    const QString anchor = scrollAnchor();
    if (anchor == anchor_)
        return;
    // Remembered even when there is nothing to scroll to. Going from palette 4 to own colours
    // stores an empty anchor, so choosing palette 4 again counts as a change and scrolls to it.
    anchor_ = anchor;
    QWidget* current = shown_ ? section(*shown_) : nullptr;
    if (anchor.isEmpty() || !current)
        return;
    scroll_->scrollToItem(current->findChild<QWidget*>(anchor), anchorScrollDuration);
}

// Only the step from no draft to a draft scrolls. Edits of an open draft find hadDraft_ already
// true, and closing the draft resets it for the next one.
void Editor::draftChanged() {
    const bool hasDraft = store_.draftStops().has_value();
    if (hasDraft && !hadDraft_) {
        // One turn later, once the section has laid out the new box.
        QPointer<Editor> self(this);
        // The editor may be deleted before the callback runs; the captured QPointer is null by
        // then.
        Scheduler::shared().after(0, [self] {
            if (self)
                self->scrollToPaletteEditor();
        });
    }
    hadDraft_ = hasDraft;
}

void Editor::scrollToPaletteEditor() {
    QWidget* current = shown_ ? section(*shown_) : nullptr;
    if (current)
        scroll_->scrollToItem(current->findChild<QWidget*>(paletteEditorId), paletteEditorScrollDuration, true);
}

void Editor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Escape and Ctrl+Z work at once, and Tab starts at the header; the
    // panel gives the focus to this widget when it becomes active.
    if (!window()->focusWidget() || !isAncestorOf(window()->focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

bool Editor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        // The editor fills the panel's open rectangle, whatever its size.
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The panel fades it in and out.
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == EdgeRoot::fadingProperty)
            preview_->setFading(parentWidget()->property(EdgeRoot::fadingProperty).toBool());
    }
    // The parent's events are only observed here, and the panel still receives them.
    return QWidget::eventFilter(watched, event);
}
