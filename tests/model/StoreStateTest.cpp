/*
 * Exercises how a Store reads its values from a Defaults file, tells listeners about changes and
 * writes the values back. A typical test puts raw values into defaults, calls launch to build the
 * store, acts on it, then looks at the recorded writes, the signal counts or a second store made
 * by relaunch. Most setters save at once, while the working look waits for a timer that runs on
 * the fixture's virtual time, so those tests must advance the time or flush before they look for a
 * write. The parameterised suites run one test body over a table of keys or members, and the
 * closures in each row supply what differs.
 */
#include "StoreFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Palettes = std::vector<std::vector<Rgb>>;

// Each call makes a new random id, so two calls with the same arguments give presets with
// different ids. A test that compares a preset with its stored copy must keep one object and reuse
// it, as storedPreset does.
Preset presetOf(const Look& look, const QString& name, bool motion) {
    return Preset{QUuid::createUuid(), name, look, motion};
}

// The encoder's result is dereferenced without a check, so pass only looks that can be encoded. A
// NaN or an infinity in a look makes encoding fail.
QByteArray looksData(const std::vector<Look>& looks) { return *LookCoding::encodeLooks(looks); }

// ---- Start ----

struct InitCase {
    // Becomes the last part of the generated test name, so it must be unique within the table and
    // hold only letters, digits and underscores.
    const char* name;
    // Fills the defaults before the store exists.
    std::function<void(Defaults&)> stored;
    std::function<void(const Store&)> check;
};

class StoreInitTest : public StoreFixture, public ::testing::WithParamInterface<InitCase> {};

TEST_P(StoreInitTest, ReadsTheStoredKey) {
    // The order matters: the store takes its values from defaults when it is launched, so the
    // row's value has to be in place first.
    GetParam().stored(*defaults);
    Store& store = launch();
    GetParam().check(store);
    // Whatever was read, the look blends from itself and every blend is over.
    EXPECT_EQ(store.previous(), store.look());
    EXPECT_EQ(store.transitionStart(), -10);
    EXPECT_EQ(store.desktopTransitionStart(), -10);
    EXPECT_TRUE(store.history().empty());
    EXPECT_FALSE(store.desktopPrevious());
    EXPECT_FALSE(store.draftStops());
    EXPECT_FALSE(store.draftStopsIndex());
    EXPECT_FALSE(store.stopsBeforeEdit());
    EXPECT_FALSE(store.hasSaveWork());
}

// These live at namespace scope so that the closures in the tables can use them without a capture.
// They also stand above the tables, since constants in one source file are initialised from top to
// bottom.
const Look storedLook = lookWithPhoto("/photos/a.png", 99);
const Preset storedPreset = presetOf(lookWithSeed(5), "Five", false);

// Most keys get a readable value and then one of the wrong type or range, which must leave the
// default in place. The bad values are picked so that a lenient conversion would show: integer 0
// for motion must still give true, and 60.0 minutes must give 0. For edge, (1LL << 32) + 1 is
// 4294967297, whose low 32 bits are 1, so narrowing it before the range check would wrongly give
// right instead of left.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoreInitTest,
    ::testing::Values(
        InitCase{"nothingStored", [](Defaults&) {},
                 [](const Store& s) {
                     EXPECT_EQ(s.look(), Look());
                     EXPECT_FALSE(s.desktop());
                     // Motion is the one flag here that starts as true, so its rows have to store
                     // something false to prove that the key was read.
                     EXPECT_TRUE(s.motion());
                     EXPECT_FALSE(s.appliedMotion());
                     EXPECT_TRUE(s.customPalettes().empty());
                     EXPECT_TRUE(s.desktopHistory().empty());
                     // A stored list is taken whole or not at all. In the
                     // desktopHistoryOneBadElement row the first element is a plain empty object,
                     // yet the result is empty because the second one cannot be read.
                     EXPECT_TRUE(s.presets().empty());
                     EXPECT_EQ(s.shuffleMinutes(), 0);
                     EXPECT_EQ(s.edge(), Edge::left);
                     EXPECT_FALSE(s.handleHidden());
                 }},
        InitCase{"look", [](Defaults& d) { d.set("look", *storedLook.toJson()); },
                 [](const Store& s) { EXPECT_EQ(s.look(), storedLook); }},
        InitCase{"lookAsText", [](Defaults& d) { d.set("look", QString::fromUtf8(*storedLook.toJson())); },
                 [](const Store& s) { EXPECT_EQ(s.look(), Look()); }},
        InitCase{"lookUnreadable", [](Defaults& d) { d.set("look", QByteArray(R"({"pattern":36})")); },
                 [](const Store& s) { EXPECT_EQ(s.look(), Look()); }},
        InitCase{"desktop", [](Defaults& d) { d.set("desktop", *storedLook.toJson()); },
                 [](const Store& s) { EXPECT_EQ(s.desktop(), storedLook); }},
        InitCase{"desktopAsBool", [](Defaults& d) { d.set("desktop", true); },
                 [](const Store& s) { EXPECT_FALSE(s.desktop()); }},
        InitCase{"desktopNotJson", [](Defaults& d) { d.set("desktop", QByteArray("{")); },
                 [](const Store& s) { EXPECT_FALSE(s.desktop()); }},
        InitCase{"motionFalse", [](Defaults& d) { d.set("motion", false); },
                 [](const Store& s) { EXPECT_FALSE(s.motion()); }},
        InitCase{"motionAsInteger", [](Defaults& d) { d.set("motion", int64_t(0)); },
                 [](const Store& s) { EXPECT_TRUE(s.motion()); }},
        InitCase{"appliedMotion", [](Defaults& d) { d.set("appliedMotion", true); },
                 [](const Store& s) { EXPECT_TRUE(s.appliedMotion()); }},
        InitCase{"appliedMotionAsInteger", [](Defaults& d) { d.set("appliedMotion", int64_t(1)); },
                 [](const Store& s) { EXPECT_FALSE(s.appliedMotion()); }},
        InitCase{"customPalettes",
                 [](Defaults& d) { d.set("customPalettes", LookCoding::encodePalettes({{1, 2}, {}, {0xffffff}})); },
                 [](const Store& s) { EXPECT_EQ(s.customPalettes(), (Palettes{{1, 2}, {}, {0xffffff}})); }},
        InitCase{"customPalettesNegative", [](Defaults& d) { d.set("customPalettes", QByteArray("[[1,-2]]")); },
                 [](const Store& s) { EXPECT_TRUE(s.customPalettes().empty()); }},
        InitCase{"desktopHistory",
                 [](Defaults& d) { d.set("desktopHistory", looksData({lookWithSeed(1), storedLook})); },
                 [](const Store& s) { EXPECT_EQ(s.desktopHistory(), (std::vector<Look>{lookWithSeed(1), storedLook})); }},
        InitCase{"desktopHistoryOneBadElement",
                 [](Defaults& d) { d.set("desktopHistory", QByteArray(R"([{},{"dither":10}])")); },
                 [](const Store& s) { EXPECT_TRUE(s.desktopHistory().empty()); }},
        InitCase{"presets", [](Defaults& d) { d.set("presets", *LookCoding::encodePresets({storedPreset})); },
                 [](const Store& s) { EXPECT_EQ(s.presets(), std::vector<Preset>{storedPreset}); }},
        InitCase{"presetsAsList", [](Defaults& d) { d.set("presets", QStringList{"a"}); },
                 [](const Store& s) { EXPECT_TRUE(s.presets().empty()); }},
        InitCase{"shuffleMinutes", [](Defaults& d) { d.set("shuffleMinutes", int64_t(1440)); },
                 [](const Store& s) { EXPECT_EQ(s.shuffleMinutes(), 1440); }},
        InitCase{"shuffleMinutesAsDouble", [](Defaults& d) { d.set("shuffleMinutes", 60.0); },
                 [](const Store& s) { EXPECT_EQ(s.shuffleMinutes(), 0); }},
        InitCase{"edgeRight", [](Defaults& d) { d.set("edge", int64_t(1)); },
                 [](const Store& s) { EXPECT_EQ(s.edge(), Edge::right); }},
        InitCase{"edgeTwo", [](Defaults& d) { d.set("edge", int64_t(2)); },
                 [](const Store& s) { EXPECT_EQ(s.edge(), Edge::left); }},
        InitCase{"edgeHugeOddNumber", [](Defaults& d) { d.set("edge", int64_t((1LL << 32) + 1)); },
                 [](const Store& s) { EXPECT_EQ(s.edge(), Edge::left); }},
        InitCase{"edgeAsBool", [](Defaults& d) { d.set("edge", true); },
                 [](const Store& s) { EXPECT_EQ(s.edge(), Edge::left); }},
        InitCase{"edgeAsDouble", [](Defaults& d) { d.set("edge", 1.0); },
                 [](const Store& s) { EXPECT_EQ(s.edge(), Edge::left); }},
        InitCase{"handleHidden", [](Defaults& d) { d.set("handleHidden", true); },
                 [](const Store& s) { EXPECT_TRUE(s.handleHidden()); }},
        InitCase{"handleHiddenAsText", [](Defaults& d) { d.set("handleHidden", QStringLiteral("true")); },
                 [](const Store& s) { EXPECT_FALSE(s.handleHidden()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Some of the values are deliberately unusable, such as integer 3 for motion and 7 for edge. The
// store falls back to its defaults for them in memory, but must not replace what is stored.
TEST_F(StoreFixture, ReadingWritesNothingBack) {
    defaults->set("look", *storedLook.toJson());
    defaults->set("desktop", *storedLook.toJson());
    defaults->set("motion", int64_t(3));
    defaults->set("desktopHistory", looksData({storedLook}));
    defaults->set("shuffleMinutes", int64_t(60));
    defaults->set("edge", int64_t(7));
    // The raw bytes are taken before launch, so the comparison at the end also catches a rewrite
    // that keeps the same values but changes the formatting or key order.
    const QByteArray before = [&] {
        QFile file(defaults.path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Drops the writes made by the setup above, so that whatever is recorded from here on comes
    // from the store.
    writes.clear();
    int changes = 0;
    Store& store = launch();
    store.onChange = [&] { ++changes; };
    EXPECT_TRUE(writes.isEmpty());
    // Loading a look must not count as setting one, otherwise the delayed save would already be
    // waiting here.
    EXPECT_EQ(time.pendingCount(), 0);
    EXPECT_EQ(changes, 0);
    QFile file(defaults.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// ---- Set rules ----

struct SetCase {
    const char* name;
    // Pointer to the member's change signal, which lets one test body attach a spy for any row.
    void (Store::*signal)();
    // Sets the value that a store launched over empty defaults already holds. If a default
    // changes, this closure has to change with it, or the set is no longer an equal one.
    std::function<void(Store&)> setSame;
    std::function<void(Store&)> setOther;
    const char* key;  // what every set writes; empty when nothing
    // True when a set calls onChange, and that includes a set to an equal value.
    bool callsOnChange;
};

class StoreSetRuleTest : public StoreFixture, public ::testing::WithParamInterface<SetCase> {};

// An equal set skips only the signal. For edge, the first set gives 0 signals, 1 write and 1
// onChange call, and the second brings the totals to 1, 2 and 2. The counters are not cleared in
// between, so the later expectations are running totals.
TEST_P(StoreSetRuleTest, EqualSetNotifiesNobodyButRunsTheFollowUp) {
    const SetCase& c = GetParam();
    Store& store = launch();
    int changes = 0;
    store.onChange = [&] { ++changes; };
    QSignalSpy spy(&store, c.signal);
    const QString key = QString::fromLatin1(c.key);

    c.setSame(store);
    EXPECT_EQ(spy.count(), 0);
    // A row without a key must cause no write at all, so the total is checked. A row with a key
    // counts only the writes to that key.
    EXPECT_EQ(key.isEmpty() ? writes.size() : writesOf(key), key.isEmpty() ? 0 : 1);
    EXPECT_EQ(changes, c.callsOnChange ? 1 : 0);

    c.setOther(store);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(key.isEmpty() ? writes.size() : writesOf(key), key.isEmpty() ? 0 : 2);
    EXPECT_EQ(changes, c.callsOnChange ? 2 : 0);
    EXPECT_EQ(time.pendingCount(), 0);  // only the look's save is delayed
}

// Where a member is optional, a present but empty value differs from none: draftStopsIndex goes
// from none to 0 and stopsBeforeEdit from none to an empty list, and both must signal. setDesktop
// has no key because it changes only the value in memory, while applyToDesktop is the call that
// also stores it.
INSTANTIATE_TEST_SUITE_P(
    Members, StoreSetRuleTest,
    ::testing::Values(
        SetCase{"history", &Store::historyChanged, [](Store& s) { s.setHistory({}); },
                [](Store& s) { s.setHistory({Look()}); }, "", false},
        SetCase{"desktop", &Store::desktopChanged, [](Store& s) { s.setDesktop(std::nullopt); },
                [](Store& s) { s.setDesktop(Look()); }, "", false},
        SetCase{"desktopHistory", &Store::desktopHistoryChanged, [](Store& s) { s.setDesktopHistory({}); },
                [](Store& s) { s.setDesktopHistory({Look()}); }, "desktopHistory", false},
        SetCase{"motion", &Store::motionChanged, [](Store& s) { s.setMotion(true); },
                [](Store& s) { s.setMotion(false); }, "motion", false},
        SetCase{"appliedMotion", &Store::appliedMotionChanged, [](Store& s) { s.setAppliedMotion(false); },
                [](Store& s) { s.setAppliedMotion(true); }, "", false},
        SetCase{"draftStopsIndex", &Store::draftStopsIndexChanged, [](Store& s) { s.setDraftStopsIndex(std::nullopt); },
                [](Store& s) { s.setDraftStopsIndex(0); }, "", false},
        SetCase{"stopsBeforeEdit", &Store::stopsBeforeEditChanged,
                [](Store& s) { s.setStopsBeforeEdit(std::nullopt); },
                [](Store& s) { s.setStopsBeforeEdit(std::vector<Rgb>{}); }, "", false},
        SetCase{"customPalettes", &Store::customPalettesChanged, [](Store& s) { s.setCustomPalettes({}); },
                [](Store& s) { s.setCustomPalettes({{0x112233}}); }, "customPalettes", false},
        SetCase{"presets", &Store::presetsChanged, [](Store& s) { s.setPresets({}); },
                [](Store& s) { s.setPresets({storedPreset}); }, "presets", false},
        SetCase{"shuffleMinutes", &Store::shuffleMinutesChanged, [](Store& s) { s.setShuffleMinutes(0); },
                [](Store& s) { s.setShuffleMinutes(60); }, "shuffleMinutes", true},
        SetCase{"edge", &Store::edgeChanged, [](Store& s) { s.setEdge(Edge::left); },
                [](Store& s) { s.setEdge(Edge::right); }, "edge", true},
        SetCase{"handleHidden", &Store::handleHiddenChanged, [](Store& s) { s.setHandleHidden(false); },
                [](Store& s) { s.setHandleHidden(true); }, "handleHidden", true}),
    [](const auto& info) { return std::string(info.param.name); });

// No time is advanced before the relaunch, because these setters write at once. The empty palette
// and the default look are in the lists to show that such elements survive the round trip instead
// of being dropped.
TEST_F(StoreFixture, SettingsAreWrittenAsNativeValuesAndReadBack) {
    Store& store = launch();
    store.setMotion(false);
    store.setShuffleMinutes(1440);
    store.setEdge(Edge::right);
    store.setHandleHidden(true);
    store.setCustomPalettes({{0x010203, 0xfffefd}, {}});
    store.setPresets({storedPreset});
    store.setDesktopHistory({storedLook, Look()});
    // The typed readers prove the stored form as well as the value: the flags are real booleans,
    // and Edge::right is the integer 1. A text or a double would be refused at the next launch.
    EXPECT_EQ(defaults->boolValue("motion"), false);
    EXPECT_EQ(defaults->intValue("shuffleMinutes"), 1440);
    EXPECT_EQ(defaults->intValue("edge"), 1);
    EXPECT_EQ(defaults->boolValue("handleHidden"), true);

    Store& again = relaunch();
    EXPECT_FALSE(again.motion());
    EXPECT_EQ(again.shuffleMinutes(), 1440);
    EXPECT_EQ(again.edge(), Edge::right);
    EXPECT_TRUE(again.handleHidden());
    EXPECT_EQ(again.customPalettes(), (Palettes{{0x010203, 0xfffefd}, {}}));
    EXPECT_EQ(again.presets(), std::vector<Preset>{storedPreset});
    EXPECT_EQ(again.desktopHistory(), (std::vector<Look>{storedLook, Look()}));
}

// The closure changes the list in place, so there is no old value to compare with and each edit
// counts as a change. Two preset edits, one of them empty, give two signals and two writes.
TEST_F(StoreFixture, InPlaceEditsAlwaysNotifyAndSaveOnce) {
    Store& store = launch();
    QSignalSpy presetsSpy(&store, &Store::presetsChanged);
    QSignalSpy palettesSpy(&store, &Store::customPalettesChanged);
    store.editPresets([](std::vector<Preset>&) {});  // even a change that changes nothing
    store.editPresets([](std::vector<Preset>& list) { list.push_back(storedPreset); });
    store.editCustomPalettes([](Palettes& list) { list.push_back({1, 2, 3}); });
    EXPECT_EQ(presetsSpy.count(), 2);
    EXPECT_EQ(palettesSpy.count(), 1);
    EXPECT_EQ(writesOf("presets"), 2);
    EXPECT_EQ(writesOf("customPalettes"), 1);
    Store& again = relaunch();
    EXPECT_EQ(again.presets(), std::vector<Preset>{storedPreset});
    EXPECT_EQ(again.customPalettes(), (Palettes{{1, 2, 3}}));
}

// ---- The working look's debounced save ----

TEST_F(StoreFixture, LookIsWrittenOnceAfterTheLastSetWithTheLastLook) {
    // The sets fall at 0, 0.3 and 0.6 seconds, and each one restarts a delay of 0.4 seconds. The
    // save is therefore due at 1.0: nothing is written at 0.999 and one write follows a
    // millisecond later. Had the equal set not restarted the timer, the write would have come at
    // 0.7.
    Store& store = launch();
    QSignalSpy spy(&store, &Store::lookChanged);
    store.setLook(lookWithSeed(1));
    time.advance(0.3);
    store.setLook(lookWithSeed(2));
    time.advance(0.3);
    store.setLook(lookWithSeed(2));  // equal: no signal, but the timer restarts
    EXPECT_EQ(spy.count(), 2);
    time.advance(0.399);
    EXPECT_EQ(writesOf("look"), 0);
    time.advance(0.001);
    EXPECT_EQ(writesOf("look"), 1);
    EXPECT_EQ(Look::fromJson(*defaults->dataValue("look")), lookWithSeed(2));
    // The timer fires once and does not repeat.
    time.advance(10);
    EXPECT_EQ(writesOf("look"), 1);
    EXPECT_EQ(relaunch().look(), lookWithSeed(2));
}

TEST_F(StoreFixture, LookWithNonFiniteNumbersRemovesTheKey) {
    Store& store = launch();
    store.setLook(lookWithSeed(3));
    time.advance(1);
    // Stops the test unless the good look was stored, since the key's absence later proves a
    // removal only if it was there before.
    ASSERT_TRUE(defaults->contains("look"));
    Look broken = lookWithSeed(4);
    // JSON has no form for infinity, so this look cannot be encoded. Removing the key means the
    // next launch starts from the default look and not from the older seed 3, which would no
    // longer match what was set last.
    broken.warp = std::numeric_limits<float>::infinity();
    store.setLook(broken);
    time.advance(1);
    EXPECT_FALSE(defaults->contains("look"));
    EXPECT_EQ(relaunch().look(), Look());
}

TEST_F(StoreFixture, ListsThatCannotBeEncodedRemoveTheirKeys) {
    Store& store = launch();
    store.setDesktopHistory({lookWithSeed(1)});
    store.setPresets({storedPreset});
    Look broken;
    broken.grain = std::nanf("");
    // One look that cannot be encoded fails the whole list. The good look beside it is not saved
    // on its own, and the list stored earlier is removed too.
    store.setDesktopHistory({lookWithSeed(1), broken});
    store.setPresets({presetOf(broken, "x", true)});
    EXPECT_FALSE(defaults->contains("desktopHistory"));
    EXPECT_FALSE(defaults->contains("presets"));
}

TEST_F(StoreFixture, FlushWritesAtOnceWhenASaveIsPendingAndCancelsIt) {
    Store& store = launch();
    store.setLook(lookWithSeed(7));
    time.advance(0.1);
    // The flush comes at 0.1 seconds, well before the delayed save is due at 0.4. Advancing 5
    // seconds afterwards passes that moment, and the count staying at 1 shows that the timer was
    // cancelled.
    store.flushSave();
    EXPECT_EQ(writesOf("look"), 1);
    EXPECT_EQ(Look::fromJson(*defaults->dataValue("look")), lookWithSeed(7));
    EXPECT_FALSE(store.hasSaveWork());
    time.advance(5);
    EXPECT_EQ(writesOf("look"), 1);
    store.flushSave();  // nothing left to flush
    EXPECT_EQ(writesOf("look"), 1);
}

TEST_F(StoreFixture, FlushWritesEvenWhenTheScheduledSaveAlreadyRan) {
    Store& store = launch();
    store.setLook(lookWithSeed(8));
    time.advance(1);
    ASSERT_EQ(writesOf("look"), 1);
    defaults->remove("look");  // something else removed it since
    writes.clear();
    // The timer's own save does not clear the save work, only a flush does. A flush after a look
    // was set therefore writes again even though the delayed save already ran, which puts back a
    // key that was removed meanwhile.
    EXPECT_TRUE(store.hasSaveWork());
    store.flushSave();
    EXPECT_EQ(writesOf("look"), 1);
    EXPECT_EQ(Look::fromJson(*defaults->dataValue("look")), lookWithSeed(8));
}

// A loaded look and a changed setting are both no reason to flush. Only setting the look creates
// save work, so a flush here must not even rewrite the look that was read.
TEST_F(StoreFixture, FlushWithoutAnyLookChangeWritesNothing) {
    defaults->set("look", *storedLook.toJson());
    Store& store = launch();
    store.setMotion(false);
    writes.clear();
    store.flushSave();
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(StoreFixture, DestroyingTheStoreCancelsItsPendingSave) {
    launch().setLook(lookWithSeed(9));
    // This store is the fixture's owning pointer, so the reset destroys the object. Advancing a
    // full second goes past the 0.4 second delay, when a timer left running would call into a
    // store that is gone.
    store.reset();
    time.advance(1);
    EXPECT_EQ(writesOf("look"), 0);
}

// ---- Palette draft ----

TEST_F(StoreFixture, StartingADraftRecordsTheCustomColoursOnlyFromNone) {
    Store& store = launch();
    Look look;
    look.custom = std::vector<Rgb>{0x111111, 0x222222};
    store.setLook(look);
    QSignalSpy beforeSpy(&store, &Store::stopsBeforeEditChanged);

    // Going from no draft to a draft copies the look's custom colours into stopsBeforeEdit, so
    // there is something to return to.
    store.setDraftStops(std::vector<Rgb>{1});
    EXPECT_EQ(store.stopsBeforeEdit(), look.custom);
    EXPECT_EQ(beforeSpy.count(), 1);

    // The custom colours change while the draft is open, so a second recording would show up as
    // 0x333333. Replacing the draft and ending it must both keep the colours from when it began.
    look.custom = std::vector<Rgb>{0x333333};
    store.setLook(look);
    store.setDraftStops(std::vector<Rgb>{2});  // list to list
    store.setDraftStops(std::nullopt);         // list to none
    EXPECT_EQ(store.stopsBeforeEdit(), (std::vector<Rgb>{0x111111, 0x222222}));
    EXPECT_EQ(beforeSpy.count(), 1);
}

TEST_F(StoreFixture, StartingADraftWithoutCustomColoursRecordsNone) {
    Store& store = launch();
    // Puts in an old value first, so the check can tell that starting a draft overwrote it with
    // none. Without this line the expectation would hold even if nothing was recorded.
    store.setStopsBeforeEdit(std::vector<Rgb>{5});
    // An empty list is still a draft, so this is a start from none just like a list with colours.
    store.setDraftStops(std::vector<Rgb>{});
    EXPECT_FALSE(store.stopsBeforeEdit());
}

TEST_F(StoreFixture, EditingTheDraftAlwaysNotifiesAndNeedsADraft) {
    Store& store = launch();
    QSignalSpy spy(&store, &Store::draftStopsChanged);
    bool called = false;
    // Without a draft there is no list to hand out, so the closure is not run and no signal is
    // sent.
    store.editDraftStops([&](std::vector<Rgb>&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(spy.count(), 0);
    store.setDraftStops(std::vector<Rgb>{1, 2});
    store.editDraftStops([](std::vector<Rgb>& stops) { stops[1] = 9; });
    store.editDraftStops([](std::vector<Rgb>&) {});
    // One signal from starting the draft and one from each of the two later edits, including the
    // one that changes nothing.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(store.draftStops(), (std::vector<Rgb>{1, 9}));
}

// ---- Unreadable looks and lists are kept aside ----

struct StoredKeyCase {
    const char* key;
    // Tells whether the member reads as its default, which is what an unreadable value must lead
    // to.
    std::function<bool(const Store&)> isEmpty;
    // Sets a value that is not the default and makes sure it is stored before the closure returns,
    // because the test relaunches straight after it.
    std::function<void(Store&)> setSomething;
};

class StoreUnreadableValueTest : public StoreFixture, public ::testing::WithParamInterface<StoredKeyCase> {};

// Follows one key through four launches: the damage, the same damage again, different damage, and
// finally a good value. The side copies have to outlive the good value, since the set overwrites
// the key and they are then all that is left of the old data.
TEST_P(StoreUnreadableValueTest, RawValueIsCopiedAsideOnceAndSurvivesTheNextSave) {
    const QString key = QString::fromLatin1(GetParam().key);
    const QString side = Store::unreadableKey(key);
    // Well-formed JSON whose shape fits none of the five keys, so one value serves every row.
    const QByteArray firstBad(R"([{"motion":"not a list element"}, 5])");
    defaults->set(key, firstBad);

    EXPECT_TRUE(GetParam().isEmpty(launch()));
    EXPECT_EQ(defaults->dataValue(side), firstBad);
    EXPECT_EQ(defaults->dataValue(key), firstBad);  // left in place until the next set

    // The same damage on the next launch makes no second copy.
    EXPECT_TRUE(GetParam().isEmpty(relaunch()));
    // The raw value is still under its own key, so the second launch finds the damage again. It
    // has to recognise the copy it already made, or each launch would add another.
    EXPECT_FALSE(defaults->contains(Store::unreadableKey(key, 2)));

    // Different damage goes to the next free side key; the first stays.
    const DefaultsValue secondBad = int64_t(42);
    // An integer in place of data shows that the copy keeps the stored type. The first side key is
    // taken by a different value, so this one goes to number 2.
    defaults->set(key, secondBad);
    EXPECT_TRUE(GetParam().isEmpty(relaunch()));
    EXPECT_EQ(defaults->dataValue(side), firstBad);
    EXPECT_EQ(defaults->intValue(Store::unreadableKey(key, 2)), 42);

    // Goes through the fixture's pointer, which now holds the store from the latest relaunch.
    GetParam().setSomething(*store);
    Store& again = relaunch();
    EXPECT_FALSE(GetParam().isEmpty(again));
    EXPECT_EQ(defaults->dataValue(side), firstBad);
    EXPECT_EQ(defaults->intValue(Store::unreadableKey(key, 2)), 42);
    EXPECT_FALSE(defaults->contains(Store::unreadableKey(key, 3)));
}

// The first three members save as soon as they are set. The look must be flushed, as its save is
// delayed, and the desktop goes through applyToDesktop because setDesktop stores nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoreUnreadableValueTest,
    ::testing::Values(
        StoredKeyCase{"desktopHistory", [](const Store& s) { return s.desktopHistory().empty(); },
                    [](Store& s) { s.setDesktopHistory({Look()}); }},
        StoredKeyCase{"presets", [](const Store& s) { return s.presets().empty(); },
                    [](Store& s) { s.setPresets({storedPreset}); }},
        StoredKeyCase{"customPalettes", [](const Store& s) { return s.customPalettes().empty(); },
                    [](Store& s) { s.setCustomPalettes({{7}}); }},
        StoredKeyCase{"look", [](const Store& s) { return s.look() == Look(); },
                    [](Store& s) {
                        Look look;
                        // Any seed that differs from the default one would do. A plain Look would
                        // be stored correctly and still count as empty in this row.
                        look.seed = 3;
                        s.setLook(look);
                        s.flushSave();
                    }},
        StoredKeyCase{"desktop", [](const Store& s) { return !s.desktop(); },
                    [](Store& s) { s.applyToDesktop(Look(), false, false, false); }}),
    [](const auto& info) { return std::string(info.param.key); });

// The first preset is complete and only the second lacks motion, yet neither is loaded. The stored
// text stays under its key until the next set replaces it, and by then the side key holds a copy.
TEST_F(StoreFixture, PresetListWithAPresetLackingMotionStartsEmptyAndStaysStored) {
    const QByteArray stored =
        R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"A","look":{},"motion":true},)"
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964F0","name":"B","look":{}}])";
    defaults->set("presets", stored);
    Store& store = launch();
    EXPECT_TRUE(store.presets().empty());
    EXPECT_EQ(defaults->dataValue("presets"), stored);
    store.setPresets({storedPreset});
    EXPECT_NE(defaults->dataValue("presets"), stored);
    EXPECT_EQ(defaults->dataValue(Store::unreadableKey("presets")), stored);
}

TEST(StoreSharedTest, IsOneStoreOverTheStandardDefaults) {
    QTemporaryDir dir;
    // Comes before the first use of the shared store, so that it and the standard defaults open a
    // file in the temporary directory and not the one of the user running the tests.
    Defaults::setStandardLocation(dir.filePath("defaults.json"));
    Store& store = Store::shared();
    EXPECT_EQ(&Store::shared(), &store);
    EXPECT_EQ(&store.defaults(), &Defaults::standard());
    EXPECT_EQ(Defaults::standard().filePath(), dir.filePath("defaults.json"));
}

}  // namespace
