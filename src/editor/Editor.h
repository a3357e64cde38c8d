#pragma once

#include "model/Look.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class ApplyBar;
class EdgeState;
class EditorHeader;
class EditorPreview;
class EditorScrollArea;
class SegmentedBar;
class Store;
class TabSection;

// The wallpaper editor, shown in the edge panel while it is open: the
// header row, the live preview, the apply bar, the tab bar and the
// scrolling section of the selected tab. Built once per opening over the
// store (everything it shows and edits) and the edge panel's state (the
// selected tab, kept there so it survives closing); every part then follows
// the store in place. A tab's section is built the first time the tab
// shows and kept until the editor closes.
//
// The scroll section follows the current item: when the selected tab, or
// the selected pattern, palette or dither of the working look changes, it
// scrolls the least distance (0.3 s, ease-out) that shows the item; when a
// palette edit begins it scrolls the palette editor's bottom into view
// (0.25 s). Opening the editor scrolls nowhere.
//
// Keys: the editor holds the keyboard focus when it opens; Tab moves
// between the controls, Escape closes the editor and Ctrl+Z undoes.
class Editor final : public QWidget {
    Q_OBJECT
public:
    enum class Tab { shape, color, dither, presets };
    static constexpr std::array<Tab, 4> allTabs{Tab::shape, Tab::color, Tab::dither, Tab::presets};

    static constexpr int padding = 16;
    static constexpr int tabSegmentHeight = 26;

    // "Shape", "Color", "Dither", "Presets" (also the raw values).
    static QString title(Tab tab);
    static std::optional<Tab> tabFromTitle(const QString& title);
    static int indexOf(Tab tab);
    // The tab shown for a stored index: clamped to the four tabs.
    static Tab tabAt(int storedIndex);
    // The scroll id of the tab's selected item for a look ("shape-7",
    // "palette-12", "dither-3"); empty for Presets and for Color while the
    // look has its own colours.
    static QString scrollAnchor(Tab tab, const Look& look);
    // The first screen's width over its height; 1.6 without a screen.
    static double screenAspectRatio();

    // Makes the Color tab's section (makeColorSection unless replaced, for
    // tests); an empty function puts the real one back.
    using SectionMaker = std::function<QWidget*(Store& store, QWidget* parent)>;
    static void setColorSectionMaker(SectionMaker maker);

    // `close` returns the panel to its handle (the Close button, Escape).
    Editor(Store& store, EdgeState& state, std::function<void()> close, QWidget* parent = nullptr);
    ~Editor() override;

    Tab currentTab() const;
    void selectTab(Tab tab);
    QString scrollAnchor() const;

    EditorHeader* header() const { return header_; }
    EditorPreview* preview() const { return preview_; }
    ApplyBar* applyBar() const { return applyBar_; }
    SegmentedBar* tabBar() const { return tabBar_; }
    EditorScrollArea* scrollArea() const { return scroll_; }
    // A tab's section; none until the tab has been shown.
    QWidget* section(Tab tab) const { return sections_[size_t(indexOf(tab))]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTab(bool scroll);
    QWidget* makeSection(Tab tab);
    void followAnchor();
    void draftChanged();
    void scrollToPaletteEditor();

    Store& store_;
    EdgeState& state_;
    std::function<void()> close_;
    EditorHeader* header_;
    EditorPreview* preview_;
    ApplyBar* applyBar_;
    SegmentedBar* tabBar_;
    EditorScrollArea* scroll_;
    std::array<QPointer<QWidget>, 4> sections_{};
    std::optional<Tab> shown_;
    QString anchor_;
    bool hadDraft_ = false;
};
