/*
 * Checks the tray menu against a store and recording fakes: which rows it shows, and what happens
 * when one is chosen. A menu is flattened into comparable rows, and the same slash-separated paths
 * are used to find the action to trigger. Most tests arrange the store, build the menu, trigger an
 * item, then read the store, the call log or the rows again from the same live menu. The items for
 * saving a preset, launching at login and checking for updates act one turn later, so their tests
 * run a turn between trigger and result. Two tests open popup windows and are skipped unless the
 * platform is xcb.
 */
#include "ShellFakes.h"

#include "model/Palette.h"
#include "shell/Links.h"
#include "shell/NativeLook.h"
#include "shell/PresetsMenu.h"
#include "shell/Prompts.h"
#include "shell/StatusMenu.h"

#include <QActionGroup>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>
#include <QMenu>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One menu row as a person sees it: "-" for a separator; a submenu's rows
// follow it with its title and a slash in front.
struct Row {
    QString path;
    QString shortcut;
    QString state;  // "" not checkable, "on", "off"
    bool enabled = true;
    // Compares all four fields, so an expected row has to state its shortcut, check state and
    // enabled flag as well as its path.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it to print rows when a comparison
// fails; without it a mismatch would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.path.toStdString() << " [" << row.shortcut.toStdString() << "] " << row.state.toStdString()
               << (row.enabled ? "" : " disabled");
}

// Walks the menu depth first and appends to rows, so a submenu's rows land directly after the row
// that opens it. The prefix grows with each level: inside "Fresh Bowl" it is "Fresh Bowl/", which
// gives "Fresh Bowl/Never".
void collect(QMenu* menu, const QString& prefix, std::vector<Row>& rows) {
    for (QAction* action : menu->actions()) {
        // Hidden actions stay in the menu's list. Surplus preset items are hidden rather than
        // taken out, so without this they would appear as rows nobody can see.
        if (!action->isVisible())
            continue;
        // Tested before the text is read, so a separator yields the same fixed row whatever its
        // action holds: no shortcut, no state, enabled.
        if (action->isSeparator()) {
            rows.push_back({prefix + QStringLiteral("-"), {}, {}, true});
            continue;
        }
        // An item that cannot be checked gets an empty state, which keeps it distinct from a
        // checkable item that is off.
        Row row{prefix + action->text(), action->shortcut().toString(),
                action->isCheckable() ? (action->isChecked() ? QStringLiteral("on") : QStringLiteral("off")) : QString(),
                action->isEnabled()};
        rows.push_back(row);
        if (action->menu())
            collect(action->menu(), prefix + action->text() + QLatin1Char('/'), rows);
    }
}

// Paths are relative to the menu passed in: called on the Presets submenu itself, the save row is
// "Save as Preset..." with no "Presets/" in front.
std::vector<Row> rowsOf(QMenu* menu) {
    std::vector<Row> rows;
    collect(menu, {}, rows);
    return rows;
}

// Resolves a path one part at a time: "Fresh Bowl/Never" matches the visible item "Fresh Bowl",
// then looks for "Never" in its submenu. Returns null when a part has no visible match. Since the
// slash separates parts, an item with a slash in its own text cannot be reached.
QAction* find(QMenu* menu, const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'));
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->text() != parts.front())
            continue;
        if (parts.size() == 1)
            return action;
        // The first matching submenu decides the result, even when that is null. A matching item
        // without a submenu is passed over and the search goes on.
        if (action->menu())
            return find(action->menu(), parts.mid(1).join(QLatin1Char('/')));
    }
    return nullptr;
}

// Gives equal looks for equal numbers, so a test can call it again to compare instead of keeping a
// copy. The pattern wraps round at Patterns::count, but the palette and seed still differ, so
// different small numbers stay different looks.
Look lookNumber(int n) {
    Look look;
    look.pattern = Pattern(n % Patterns::count);
    look.palette = n;
    look.seed = float(n);
    return look;
}

class StatusMenuTest : public ::testing::Test {
protected:
    // Declared before the menu, so it is destroyed after it: the store handed to the menu outlives
    // the menu.
    ShellHarness h;
    int updateChecks = 0;
    int quits = 0;
    std::unique_ptr<StatusMenu> menu;

    // Called from the test body instead of SetUp, so a test can arrange the store, or its
    // callbacks, before the menu is constructed. The handlers just count, update checks first and
    // quits second.
    void build() {
        menu = std::make_unique<StatusMenu>(*h.store, StatusMenu::Handlers{[this] { ++updateChecks; }, [this] { ++quits; }});
        // What the tray does before the menu opens.
        Q_EMIT menu->menu()->aboutToShow();
    }
    // Reads the whole menu anew on each call and does not emit aboutToShow, so it sees what the
    // open menu would show at that moment. A missing path records a failure and returns a blank
    // row, and the test carries on.
    Row row(const QString& path) {
        for (const Row& r : rowsOf(menu->menu()))
            if (r.path == path)
                return r;
        ADD_FAILURE() << "no row " << path.toStdString();
        return {};
    }
    // Looks the item up by its current text, so an item that renames itself must be asked for by
    // its new name, as with "Open Editor" and "Close Editor". The assertion leaves this helper but
    // not the calling test.
    void trigger(const QString& path) {
        QAction* action = find(menu->menu(), path);
        ASSERT_NE(action, nullptr) << path.toStdString();
        action->trigger();
    }
};

// With no look on the desktop, neither wallpaper mode is checked and there is nothing to save as a
// preset; with no history, "Previous Wallpaper" is disabled. With no presets, their submenu has no
// separator.
TEST_F(StatusMenuTest, AFreshStoreShowsTheMenuInOrder) {
    build();
    const std::vector<Row> expected = {
        {"Open Editor", "Ctrl+E", "", true},
        {"New Wallpaper", "Ctrl+N", "", true},
        {"Previous Wallpaper", "Ctrl+P", "", false},
        {"-", "", "", true},
        {"Still Wallpaper", "", "off", true},
        {"Animated Wallpaper", "", "off", true},
        {"Presets", "", "", true},
        {"Presets/Save as Preset...", "", "", false},
        {"-", "", "", true},
        {"Fresh Bowl", "", "", true},
        {"Fresh Bowl/Every Hour", "", "off", true},
        {"Fresh Bowl/Every Day", "", "off", true},
        {"Fresh Bowl/Never", "", "on", true},
        {"Handle Position", "", "", true},
        {"Handle Position/Left", "", "on", true},
        {"Handle Position/Right", "", "off", true},
        {"Handle Position/Hidden", "", "off", true},
        {"Launch at Login", "", "off", true},
        {"-", "", "", true},
        {"Check for Updates...", "", "", true},
        {"Made by Venhollis", "", "", true},
        {"Made by Venhollis/" + QString::fromLatin1(Links::makerSiteName), "", "", true},
        {"Made by Venhollis/@Venhollis on X", "", "", true},
        {"Quit Tobrenvalt", "Ctrl+Q", "", true},
    };
    EXPECT_EQ(rowsOf(menu->menu()), expected);
}

// Each fixture changes the store, then names the rows that must read so.
struct MenuCase {
    const char* name;
    std::function<void(ShellHarness&)> arrange;
    // A subset of the menu: rows not named here are not compared, so a case lists just those its
    // change should affect.
    std::vector<Row> rows;
};

// Builds a menu after the case has arranged its store, and returns rows by value so they outlive
// it. The handlers can stay empty because no item is triggered.
std::vector<Row> menuRows(ShellHarness& h) {
    StatusMenu menu(*h.store, {});
    Q_EMIT menu.menu()->aboutToShow();
    return rowsOf(menu.menu());
}

TEST(StatusMenuRows, FollowTheStore) {
    const Preset still{QUuid::createUuid(), QStringLiteral("Calm"), lookNumber(3), false};
    const std::vector<MenuCase> cases = {
        {"desktop animated",
         [](ShellHarness& s) { s.store->applyToDesktop(lookNumber(1), true, true, false); },
         {{"Still Wallpaper", "", "off", true},
          {"Animated Wallpaper", "", "on", true},
          {"Previous Wallpaper", "Ctrl+P", "", false},
          {"Presets/Save as Preset...", "", "", true}}},
        {"desktop still with history",
         [](ShellHarness& s) {
             // The first apply has no earlier look to remember; the second moves look 1 into the
             // history, which is what enables "Previous Wallpaper". The third argument is the
             // motion, false here for a still wallpaper.
             s.store->applyToDesktop(lookNumber(1), true, false, false);
             s.store->applyToDesktop(lookNumber(2), true, false, false);
         },
         {{"Still Wallpaper", "", "on", true}, {"Animated Wallpaper", "", "off", true},
          {"Previous Wallpaper", "Ctrl+P", "", true}}},
        {"hidden handle on the right",
         [](ShellHarness& s) {
             // The edge is set to the right, yet neither side may be checked: while the handle is
             // hidden, "Hidden" alone carries the mark.
             s.store->setEdge(Edge::right);
             s.store->setHandleHidden(true);
         },
         {{"Handle Position/Left", "", "off", true},
          {"Handle Position/Right", "", "off", true},
          {"Handle Position/Hidden", "", "on", true}}},
        {"right edge",
         [](ShellHarness& s) { s.store->setEdge(Edge::right); },
         {{"Handle Position/Left", "", "off", true}, {"Handle Position/Right", "", "on", true}}},
        {"every day",
         [](ShellHarness& s) { s.store->setShuffleMinutes(1440); },
         {{"Fresh Bowl/Every Day", "", "on", true}, {"Fresh Bowl/Never", "", "off", true},
          {"Fresh Bowl/Every Hour", "", "off", true}}},
        {"login on", [](ShellHarness& s) { s.loginItem.enabled = true; }, {{"Launch at Login", "", "on", true}}},
        {"editor open",
         [](ShellHarness& s) { s.edge.setMode(EdgeService::Mode::open); },
         {{"Close Editor", "Ctrl+E", "", true}}},
        {"presets, the still one on the desktop",
         [still](ShellHarness& s) {
             // The desktop matches the first preset in look and motion, so that one is checked.
             // The ampersand in the second name must come out doubled, because Qt reads a single
             // one in item text as a mnemonic marker.
             s.store->setPresets({still, Preset{QUuid::createUuid(), QStringLiteral("Salt & Pepper"), lookNumber(4), true}});
             s.store->applyToDesktop(still.look, true, false, false);
         },
         {{"Presets/Calm", "", "on", true}, {"Presets/Salt && Pepper", "", "off", true}, {"Presets/-", "", "", true}}},
        {"the still preset's look played animated",
         [still](ShellHarness& s) {
             // The look is the preset's own, but it is applied animated while the preset is still.
             // A preset is checked when both look and motion match, so this one is off.
             s.store->setPresets({still});
             s.store->applyToDesktop(still.look, true, true, false);
         },
         {{"Presets/Calm", "", "off", true}}},
    };
    for (const MenuCase& c : cases) {
        // A new harness for each case keeps store changes from leaking into the next. Harnesses
        // must not overlap, since each one's destructor sets the shared services to null.
        ShellHarness h;
        c.arrange(h);
        const std::vector<Row> rows = menuRows(h);
        for (const Row& expected : c.rows) {
            auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.path == expected.path; });
            // Stops the whole test, so the cases after a missing row do not run; a row that is
            // present but different lets the rest continue.
            ASSERT_NE(found, rows.end()) << c.name << ": " << expected.path.toStdString();
            EXPECT_EQ(*found, expected) << c.name;
        }
    }
}

// After build nothing emits aboutToShow again, so every change below has to reach the menu through
// the store or the edge service.
TEST_F(StatusMenuTest, RowsUpdateWithoutReopeningTheMenu) {
    build();
    h.store->setHandleHidden(true);
    EXPECT_EQ(row("Handle Position/Hidden").state, "on");
    h.store->applyToDesktop(lookNumber(1), true, true, false);
    EXPECT_EQ(row("Animated Wallpaper").state, "on");
    // The fake logs the call and then forwards it to EdgeService::setMode, so the mode really
    // changes and the item's text with it.
    h.edge.setMode(EdgeService::Mode::open);
    EXPECT_NE(find(menu->menu(), "Close Editor"), nullptr);
    // The preset has the look and motion applied to the desktop just above, so its new row appears
    // already checked.
    h.store->setPresets({Preset{QUuid::createUuid(), QStringLiteral("Fresh"), lookNumber(1), true}});
    EXPECT_EQ(row("Presets/Fresh").state, "on");
    // Fewer presets: the extra item is hidden, the separator goes with the last.
    h.store->setPresets({});
    EXPECT_EQ(find(menu->menu(), "Presets/Fresh"), nullptr);
    // Comparing the full list also proves that the separator is hidden. Saving stays enabled
    // because a desktop look is still set.
    EXPECT_EQ(rowsOf(find(menu->menu(), "Presets")->menu()),
              (std::vector<Row>{{"Save as Preset...", "", "", true}}));
}

TEST_F(StatusMenuTest, WallpaperItemsReachTheStore) {
    h.recordApplies();
    build();
    trigger("New Wallpaper");
    ASSERT_TRUE(h.store->desktop().has_value());
    // Copied, because the next trigger replaces the desktop look, and this one is compared again
    // after going back.
    const Look first = *h.store->desktop();
    EXPECT_EQ(h.store->look(), first);
    EXPECT_EQ(h.applies, std::vector<bool>{false});
    trigger("New Wallpaper");
    // The first new wallpaper had nothing to displace, so two triggers leave one history entry.
    ASSERT_EQ(h.store->desktopHistory().size(), 1u);
    EXPECT_EQ(row("Previous Wallpaper").enabled, true);

    // Going back takes the entry out of the history and does not file the look it replaces, so the
    // history ends empty and the item is disabled again.
    trigger("Previous Wallpaper");
    EXPECT_EQ(*h.store->desktop(), first);
    EXPECT_TRUE(h.store->desktopHistory().empty());
    EXPECT_EQ(row("Previous Wallpaper").enabled, false);
    // One entry per trigger: going back applies to the desktop just as a new wallpaper does, and
    // all three pass false for continueEditorPhase.
    EXPECT_EQ(h.applies, (std::vector<bool>{false, false, false}));
}

TEST_F(StatusMenuTest, StillWithoutADesktopLookAppliesTheWorkingLookStill) {
    h.recordApplies();
    const Look working = lookNumber(7);
    // Sets the working look without touching the desktop, so the menu item has no desktop look to
    // take and must fall back to this one.
    h.store->setLook(working);
    build();
    trigger("Still Wallpaper");
    ASSERT_TRUE(h.store->desktop().has_value());
    EXPECT_EQ(*h.store->desktop(), working);
    EXPECT_FALSE(h.store->appliedMotion());
    EXPECT_TRUE(h.store->desktopHistory().empty());
    EXPECT_EQ(h.applies, std::vector<bool>{false});
    EXPECT_EQ(row("Still Wallpaper").state, "on");

    // Now there is a desktop look, and switching the motion must keep it: the look is unchanged
    // and the applied motion alone flips.
    trigger("Animated Wallpaper");
    EXPECT_EQ(*h.store->desktop(), working);
    EXPECT_TRUE(h.store->appliedMotion());
    EXPECT_TRUE(h.store->desktopHistory().empty()) << "the motion choice records no history";
    EXPECT_EQ(row("Animated Wallpaper").state, "on");
    EXPECT_EQ(row("Still Wallpaper").state, "off");
}

TEST_F(StatusMenuTest, IntervalAndHandleItemsSetTheStore) {
    int changes = 0;
    h.store->onChange = [&] { ++changes; };
    build();
    trigger("Fresh Bowl/Every Hour");
    EXPECT_EQ(h.store->shuffleMinutes(), 60);
    // Choosing the checked interval again keeps it checked and still reports.
    trigger("Fresh Bowl/Every Hour");
    EXPECT_EQ(row("Fresh Bowl/Every Hour").state, "on");
    // Both triggers of "Every Hour" count, although the second left the value at 60.
    EXPECT_EQ(changes, 2);
    trigger("Fresh Bowl/Every Day");
    EXPECT_EQ(h.store->shuffleMinutes(), 1440);
    trigger("Fresh Bowl/Never");
    EXPECT_EQ(h.store->shuffleMinutes(), 0);

    trigger("Handle Position/Hidden");
    EXPECT_TRUE(h.store->handleHidden());
    // Picking a side also brings a hidden handle back, so one click is enough to show it there.
    trigger("Handle Position/Right");
    EXPECT_EQ(h.store->edge(), Edge::right);
    EXPECT_FALSE(h.store->handleHidden());
    // Hidden again first, so that "Left" is tested from the hidden state as "Right" was.
    trigger("Handle Position/Hidden");
    trigger("Handle Position/Left");
    EXPECT_EQ(h.store->edge(), Edge::left);
    EXPECT_FALSE(h.store->handleHidden());
    EXPECT_EQ(row("Handle Position/Left").state, "on");
    // The choice is written through to the defaults, where the left edge is stored as 0.
    EXPECT_EQ(h.defaults->intValue(QStringLiteral("edge")), 0);
}

TEST_F(StatusMenuTest, ThePresetItemAppliesItsLookAndMotion) {
    h.recordApplies();
    const Preset preset{QUuid::createUuid(), QStringLiteral("Dusk"), lookNumber(5), false};
    h.store->setPresets({preset});
    // Puts a different, animated look on the desktop first, so the preset has something to
    // displace. The applies are then cleared, leaving the preset's own to be counted.
    h.store->applyToDesktop(lookNumber(1), true, true, false);
    h.applies.clear();
    build();
    // Taken after the setup and compared as a difference, so the test does not depend on how many
    // undo steps the setup itself left.
    const size_t undoBefore = h.store->history().size();
    trigger("Presets/Dusk");
    EXPECT_EQ(h.store->look(), preset.look);
    EXPECT_EQ(h.store->history().size(), undoBefore + 1) << "with an undo step";
    EXPECT_FALSE(h.store->motion());
    EXPECT_EQ(*h.store->desktop(), preset.look);
    EXPECT_FALSE(h.store->appliedMotion());
    ASSERT_EQ(h.store->desktopHistory().size(), 1u);
    EXPECT_EQ(h.store->desktopHistory().back(), lookNumber(1));
    EXPECT_EQ(h.applies, std::vector<bool>{false});
    EXPECT_EQ(row("Presets/Dusk").state, "on");
}

TEST_F(StatusMenuTest, SaveAsPresetSavesTheDesktopAsTheMenuShowedIt) {
    const Look shown = lookNumber(9);
    h.store->applyToDesktop(shown, true, false, false);
    build();
    // While the prompt is up a new wallpaper arrives; the preset keeps the
    // look the user asked to save.
    h.alerts.answers.push_back({AlertResponse::firstButton, QStringLiteral("  Morning  "),
                                [this] { h.store->newWallpaper(); }});
    trigger("Presets/Save as Preset...");
    EXPECT_TRUE(h.alerts.shown.empty()) << "the prompt opens one turn later";
    // Runs the deferred prompt. Its scripted answer applies a new wallpaper before the name comes
    // back, so the look to save must have been captured earlier.
    h.turn();
    ASSERT_EQ(h.alerts.shown.size(), 1u);
    EXPECT_EQ(h.alerts.shown[0].message, QStringLiteral("Save as preset"));
    EXPECT_EQ(h.alerts.shown[0].buttons, (QStringList{QStringLiteral("Save"), QStringLiteral("Cancel")}));
    ASSERT_EQ(h.store->presets().size(), 1u);
    const Preset& saved = h.store->presets()[0];
    EXPECT_EQ(saved.name, QStringLiteral("Morning"));
    EXPECT_EQ(saved.look, shown);
    EXPECT_FALSE(saved.motion);
    EXPECT_FALSE(saved.id.isNull());
    EXPECT_TRUE(h.defaults->contains(QStringLiteral("presets")));
    // The new wallpaper replaced the saved look on the desktop, so the preset just made is not the
    // one showing.
    EXPECT_EQ(row("Presets/Morning").state, "off");
}

TEST_F(StatusMenuTest, ACancelledPromptSavesNothing) {
    h.store->applyToDesktop(lookNumber(9), true, false, false);
    build();
    // A name is typed as well, so the test shows that the button decides and the text is ignored
    // on cancel.
    h.alerts.answers.push_back({AlertResponse::secondButton, QStringLiteral("Kept?"), {}});
    trigger("Presets/Save as Preset...");
    h.turn();
    EXPECT_TRUE(h.store->presets().empty());
    EXPECT_FALSE(h.defaults->contains(QStringLiteral("presets")));
}

TEST(PromptForName, TrimsAndFallsBackToTheSuggestion) {
    ShellHarness h;
    struct Case {
        int response;
        // No value means the user left the field untouched, which is a different case from
        // clearing it; both end in the suggestion.
        std::optional<QString> typed;
        // No value means the prompt was cancelled or dismissed, so the caller can tell that apart
        // from an accepted name.
        std::optional<QString> result;
    };
    const QString suggested = QStringLiteral("Flow Ember");
    const Case cases[] = {
        {AlertResponse::firstButton, QStringLiteral("  Sunset \n"), QStringLiteral("Sunset")},
        {AlertResponse::firstButton, QStringLiteral("\tTwo words\t"), QStringLiteral("Two words")},
        {AlertResponse::firstButton, QStringLiteral(""), suggested},
        {AlertResponse::firstButton, QStringLiteral(" \n\t "), suggested},
        {AlertResponse::firstButton, std::nullopt, suggested},
        {AlertResponse::secondButton, QStringLiteral("Sunset"), std::nullopt},
        {AlertResponse::dismissed, QStringLiteral("Sunset"), std::nullopt},
    };
    for (const Case& c : cases) {
        // Replaces the whole script, so each call has exactly one answer waiting for it.
        h.alerts.answers = {{c.response, c.typed, {}}};
        EXPECT_EQ(promptForName(QStringLiteral("Save as preset"), suggested), c.result)
            << c.typed.value_or(QStringLiteral("(untouched)")).toStdString();
    }
    const Alert& alert = h.alerts.shown.back();
    EXPECT_EQ(alert.informative, QStringLiteral("A name for this shape, colours, dither and sliders. It stays in "
                                                "Presets, one click from the tray."));
    // The keyboard focus starts in the alert's accessory, so a name can be typed without clicking
    // first.
    EXPECT_EQ(alert.initialFocus, alert.accessory);
}

TEST_F(StatusMenuTest, LaunchAtLoginTurnsAgainstTheStateShown) {
    build();
    trigger("Launch at Login");
    EXPECT_EQ(h.loginItem.enables, 0) << "deferred by a turn";
    h.turn();
    EXPECT_EQ(h.loginItem.enables, 1);
    EXPECT_TRUE(h.loginItem.enabled);
    EXPECT_EQ(row("Launch at Login").state, "on");

    // Turned off elsewhere while the menu shows it on: the item still turns
    // off what it showed.
    h.loginItem.enabled = false;
    // The flag was changed behind the menu's back and aboutToShow has not been emitted, so the row
    // still reads "on". The request follows that shown state, which is why a disable arrives and
    // the enable count stays at 1.
    trigger("Launch at Login");
    h.turn();
    EXPECT_EQ(h.loginItem.disables, 1);
    EXPECT_EQ(h.loginItem.enables, 1);
    EXPECT_TRUE(h.alerts.shown.empty());
}

TEST(SetLaunchAtLogin, ReportsWhetherTheStateTookAndShowsFailures) {
    ShellHarness h;
    EXPECT_TRUE(setLaunchAtLogin(true));
    EXPECT_TRUE(setLaunchAtLogin(false));
    EXPECT_TRUE(setLaunchAtLogin(false)) << "off when already off is success";
    EXPECT_TRUE(h.alerts.shown.empty());

    // From here changes to the login item fail. Both directions must return false and show an
    // alert worded for the direction asked for.
    h.loginItem.fail = true;
    EXPECT_FALSE(setLaunchAtLogin(true));
    ASSERT_EQ(h.alerts.shown.size(), 1u);
    EXPECT_EQ(h.alerts.shown[0].message, QStringLiteral("Could not turn on Launch at Login"));
    EXPECT_EQ(h.alerts.shown[0].informative, QStringLiteral("The autostart folder is read-only."));
    EXPECT_FALSE(setLaunchAtLogin(false));
    EXPECT_EQ(h.alerts.shown[1].message, QStringLiteral("Could not turn off Launch at Login"));
}

TEST(SetLaunchAtLogin, WritesTheRealAutostartEntry) {
    ShellHarness h;
    // Keeps the entry in a temporary folder that is removed afterwards, so the user's own
    // autostart folder is not touched.
    QTemporaryDir config;
    XdgAutostart autostart(config.path(), QStringLiteral("/opt/Tobrenvalt Apps/tobrenvalt"));
    LoginItemService::setShared(&autostart);
    EXPECT_TRUE(setLaunchAtLogin(true));
    EXPECT_TRUE(QFile::exists(autostart.entryPath()));
    EXPECT_TRUE(setLaunchAtLogin(false));
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    // Puts the harness's fake back before autostart is destroyed; otherwise the shared pointer
    // would refer to a dead object until the harness clears it.
    LoginItemService::setShared(&h.loginItem);
}

TEST_F(StatusMenuTest, TheEditorItemInstallsTheHandleAndToggles) {
    build();
    trigger("Open Editor");
    // Order matters here: the handle is installed before the editor opens. Closing later adds just
    // the mode change, with no second install.
    EXPECT_EQ(h.log.calls, (QStringList{"edge.install", "edge.mode(open)"}));
    EXPECT_TRUE(h.edge.isInstalled());
    trigger("Close Editor");
    EXPECT_EQ(h.log.calls, (QStringList{"edge.install", "edge.mode(open)", "edge.mode(handle)"}));
    EXPECT_NE(find(menu->menu(), "Open Editor"), nullptr);
}

TEST_F(StatusMenuTest, MakerItemsOpenTheirPages) {
    LinkRecorder recorder;
    // Sends https addresses to the recorder's "open" slot, so no browser starts. The registration
    // is process-wide, so it is removed before the recorder goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    build();
    trigger("Made by Venhollis/" + QString::fromLatin1(Links::makerSiteName));
    trigger("Made by Venhollis/@Venhollis on X");
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(recorder.opened, (QList<QUrl>{QUrl(QString::fromLatin1(Links::makerAboutPage)),
                                           QUrl(QString::fromLatin1(Links::makerSocialProfile))}));
}

TEST(OpenLink, OpensOnlyWellFormedAddressesWithAScheme) {
    LinkRecorder https, other;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &https, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &other, "open");
    // The first five must be refused: a space in the path, no scheme, an empty string, a host
    // without a scheme, a space in the host. The last two are well formed and reach the recorder
    // for their own scheme.
    for (const char* address : {"https://example.org/a b", "example.org", "", "//example.org", "https://exa mple.org",
                                "https://example.org/ok", "mailto:hello@example.org"})
        openLink(QString::fromLatin1(address));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(https.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/ok"))});
    EXPECT_EQ(other.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:hello@example.org"))});
}

TEST_F(StatusMenuTest, UpdatesAndQuitGoToTheirHandlers) {
    build();
    trigger("Check for Updates...");
    EXPECT_EQ(updateChecks, 0);
    h.turn();
    EXPECT_EQ(updateChecks, 1);
    // Unlike the update check, quitting reaches its handler at once, with no turn in between.
    trigger("Quit Tobrenvalt");
    EXPECT_EQ(quits, 1);
}

// Every key shown beside an item works while the menu is open, also from a
// submenu, and closes the menu as a click on the item would.
TEST_F(StatusMenuTest, TheShownKeysWorkWhileTheMenuIsOpen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server for popup menus";
    build();
    struct Case {
        Qt::Key key;
        const char* openSubmenu;  // the submenu open when the key is pressed
        std::function<bool()> done;
    };
    std::optional<Look> firstDesktop;
    // The cases share one store and build on each other in order: the editor opens and closes, a
    // first wallpaper is set, a second puts it in the history, going back restores it, then quit.
    const std::vector<Case> cases = {
        {Qt::Key_E, nullptr, [&] { return h.edge.mode() == EdgeService::Mode::open; }},
        {Qt::Key_E, nullptr, [&] { return h.edge.mode() == EdgeService::Mode::handle; }},
        {Qt::Key_N, nullptr, [&] { return h.store->desktop().has_value(); }},
        {Qt::Key_N, "Fresh Bowl", [&] { return h.store->desktopHistory().size() == 1; }},
        {Qt::Key_P, nullptr, [&] { return h.store->desktopHistory().empty() && h.store->desktop() == firstDesktop; }},
        {Qt::Key_Q, nullptr, [&] { return quits == 1; }},
    };
    QMenu* top = menu->menu();
    for (const Case& c : cases) {
        // Remembers the desktop while the history is empty. Before the second Ctrl+N that is the
        // first wallpaper; before Ctrl+P the history holds one entry, so the value is kept and is
        // what going back must restore.
        if (h.store->desktopHistory().empty())
            firstDesktop = h.store->desktop();
        top->popup(QPoint(200, 200));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
        QMenu* target = top;
        if (c.openSubmenu) {
            QAction* holder = find(top, QString::fromLatin1(c.openSubmenu));
            ASSERT_TRUE(holder && holder->menu());
            top->setActiveAction(holder);
            // The item's geometry is in the menu's own coordinates; adding the menu's position
            // turns it into the screen point that popup expects.
            holder->menu()->popup(top->actionGeometry(holder).topRight() + top->pos());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(holder->menu()));
            target = holder->menu();
        }
        // The key goes to the innermost open menu, so in the submenu case it is that menu, not the
        // top one, that has to act on it.
        QTest::keyClick(target, c.key, Qt::ControlModifier);
        EXPECT_TRUE(c.done()) << "Ctrl+" << char(c.key) << (c.openSubmenu ? " from a submenu" : "");
        // Polls while events run, since closing need not be finished when the key click returns. A
        // menu left open would also disturb the next case.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !top->isVisible() && !target->isVisible(); }))
            << "Ctrl+" << char(c.key) << " leaves the menu open";
    }
}

// What a row's check column shows, read from the drawn menu: how many pixels
// differ from the row's background, and whether the corners of that ink are
// all inked (a box) or not (a dot, a check mark).
struct Mark {
    int pixels = 0;
    bool boxed = false;
};

Mark markOf(QMenu* menu, QAction* action) {
    const QImage picture = menu->grab().toImage();
    // Item geometry is in logical pixels and the picture in device pixels, so every coordinate
    // below is multiplied by this ratio. At a ratio of 2 the 20-pixel column is 40 pixels wide in
    // the picture.
    const qreal s = picture.devicePixelRatio();
    const QRect row = menu->actionGeometry(action);
    const QRect column(qRound((row.left() + 2) * s), qRound((row.top() + 1) * s), qRound(20 * s),
                       qRound((row.height() - 2) * s));
    // Sampled near the row's right end, which must be free of drawing. The rows checked this way
    // have no shortcut text or submenu arrow there.
    const QColor background = picture.pixelColor(qRound((row.right() - 4) * s), qRound(row.center().y() * s));
    QRect ink;
    Mark mark;
    // Adds up the differences of the three channels, so faint shading is not taken for ink: on
    // white, a grey of 240 gives 45 and is ignored, while 230 gives 75 and counts.
    auto inked = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                   qAbs(c.blue() - background.blue()) > 60;
    };
    for (int y = column.top(); y <= column.bottom(); ++y)
        for (int x = column.left(); x <= column.right(); ++x)
            if (inked(x, y)) {
                ++mark.pixels;
                // Uniting with a null rectangle returns the other one, so the first inked pixel
                // starts the bounding box and later ones widen it.
                ink |= QRect(x, y, 1, 1);
            }
    // Without ink there is no bounding box and no corners to test, so the mark stays unboxed.
    if (mark.pixels)
        mark.boxed = inked(ink.left(), ink.top()) && inked(ink.right(), ink.top()) && inked(ink.left(), ink.bottom()) &&
                     inked(ink.right(), ink.bottom());
    return mark;
}

// Exclusive choices are radio items in one group each; an item that is off
// shows nothing, one that is on a mark (never a box), as desktop menus do.
TEST_F(StatusMenuTest, ChoicesAreRadioItemsAndOffItemsShowNoBox) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server for popup menus";
    // Applied before the menu is built and drawn, so the pixels examined below are those of this
    // look.
    NativeLook::apply();
    h.store->applyToDesktop(lookNumber(2), true, false, false);  // still
    h.loginItem.enabled = false;
    build();
    QMenu* top = menu->menu();
    for (const char* group : {"Still Wallpaper|Animated Wallpaper", "Fresh Bowl/Every Hour|Fresh Bowl/Every Day|Fresh Bowl/Never",
                              "Handle Position/Left|Handle Position/Right|Handle Position/Hidden"}) {
        const QStringList paths = QString::fromLatin1(group).split(QLatin1Char('|'));
        QActionGroup* shared = find(top, paths.front())->actionGroup();
        ASSERT_NE(shared, nullptr) << group;
        EXPECT_TRUE(shared->isExclusive()) << group;
        for (const QString& path : paths)
            EXPECT_EQ(find(top, path)->actionGroup(), shared) << path.toStdString();
    }

    top->popup(QPoint(200, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    struct Case {
        const char* path;
        bool on;
    };
    auto check = [&](QMenu* shown, const Case& c) {
        // The action is looked up from the top menu by its full path, while the picture is taken
        // of the menu that contains it, which may be the submenu.
        const Mark mark = markOf(shown, find(top, QString::fromLatin1(c.path)));
        if (c.on) {
            EXPECT_GT(mark.pixels, 6) << c.path << " shows no mark";
            EXPECT_FALSE(mark.boxed) << c.path << " shows a box";
        } else {
            EXPECT_EQ(mark.pixels, 0) << c.path << " shows something while off";
        }
    };
    for (const Case& c : {Case{"Still Wallpaper", true}, Case{"Animated Wallpaper", false}, Case{"Launch at Login", false}})
        check(top, c);
    top->close();

    // Turned on, the non-exclusive item shows a check mark without a box.
    h.loginItem.enabled = true;
    // Reopening emits aboutToShow, which gives the menu the chance to read the login state changed
    // just above.
    top->popup(QPoint(200, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    check(top, {"Launch at Login", true});
    QMenu* bowl = find(top, QStringLiteral("Fresh Bowl"))->menu();
    // Placed well to the side of the top menu and opened directly, so it can be drawn and read
    // without hovering over its parent item.
    bowl->popup(QPoint(500, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bowl));
    check(bowl, {"Fresh Bowl/Never", true});
    check(bowl, {"Fresh Bowl/Every Hour", false});
    bowl->close();
    top->close();
}

TEST(PresetsMenu, AFreshMenuHoldsOnlySaveWithoutPresets) {
    ShellHarness h;
    // The caller owns the returned menu. Declared after the harness, it is destroyed while the
    // store still exists.
    std::unique_ptr<QMenu> menu(PresetsMenu::make(*h.store));
    EXPECT_EQ(rowsOf(menu.get()), (std::vector<Row>{{"Save as Preset...", "", "", false}}));
    // The existing menu picks up the preset without being shown again. No look is on the desktop,
    // so the preset is off and saving stays disabled.
    h.store->setPresets({Preset{QUuid::createUuid(), QStringLiteral("One"), lookNumber(1), true}});
    EXPECT_EQ(rowsOf(menu.get()), (std::vector<Row>{{"One", "", "off", true}, {"-", "", "", true},
                                                    {"Save as Preset...", "", "", false}}));
}

}  // namespace
