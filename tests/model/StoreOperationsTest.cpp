#include "StoreFixture.h"

#include <QSignalSpy>

#include <optional>

namespace {

std::vector<Look> distinctLooks(int count, float firstSeed = 100) {
    std::vector<Look> looks;
    for (int i = 0; i < count; ++i)
        looks.push_back(lookWithSeed(firstSeed + float(i)));
    return looks;
}

class StoreOperationsTest : public StoreFixture {
protected:
    StoreOperationsTest() {
        launch();
        store->setRandomSource(&random);
        store->onApply = [this](bool continueEditorPhase) { applies.push_back(continueEditorPhase); };
    }
    // Puts a look on the desktop with the given motion, as the editor's Apply does.
    void applied(const Look& look, bool motion) {
        store->commitLook(look);
        store->applyToDesktop(look, true, motion, true);
    }
    std::optional<Look> storedDesktop() {
        auto data = defaults->dataValue("desktop");
        return data ? Look::fromJson(*data) : std::nullopt;
    }

    CountingRandom random;
    std::vector<bool> applies;
};

// ---- Working look ----

TEST_F(StoreOperationsTest, CommitOfTheSameLookDoesNothing) {
    store->commitLook(lookWithSeed(1));
    time.advance(5);
    const double started = store->transitionStart();
    const Look previous = store->previous();
    QSignalSpy historySpy(store.get(), &Store::historyChanged);
    QSignalSpy lookSpy(store.get(), &Store::lookChanged);
    store->commitLook(lookWithSeed(1));
    EXPECT_EQ(store->history().size(), 1u);
    EXPECT_EQ(store->previous(), previous);
    EXPECT_EQ(store->transitionStart(), started);
    EXPECT_EQ(historySpy.count(), 0);
    EXPECT_EQ(lookSpy.count(), 0);
    EXPECT_EQ(time.pendingCount(), 0);  // no save
}

TEST_F(StoreOperationsTest, CommitRecordsAnUndoStepAndBlends) {
    const Look first = store->look();
    time.advance(2);
    store->commitLook(lookWithSeed(1));
    EXPECT_EQ(store->history(), std::vector<Look>{first});
    EXPECT_EQ(store->previous(), first);
    EXPECT_EQ(store->transitionStart(), time.mediaNow());
    EXPECT_EQ(store->look(), lookWithSeed(1));
    EXPECT_EQ(time.pendingCount(), 1);
}

TEST_F(StoreOperationsTest, BeginTransitionBlendsWithoutAnUndoStep) {
    time.advance(3);
    store->beginTransition(lookWithSeed(4));
    store->beginTransition(lookWithSeed(4));  // equal: blend restarts from itself, save runs again
    EXPECT_TRUE(store->history().empty());
    EXPECT_EQ(store->previous(), lookWithSeed(4));
    EXPECT_EQ(store->transitionStart(), time.mediaNow());
    time.advance(0.4);
    EXPECT_EQ(writesOf("look"), 1);
}

TEST_F(StoreOperationsTest, HistoryKeepsTheLatestFortyAndUndoWalksBackThroughThem) {
    const auto looks = distinctLooks(45);
    for (const Look& look : looks)
        store->commitLook(look);
    // The replaced looks were the default and looks[0..43]; the 40 newest stay.
    ASSERT_EQ(store->history().size(), 40u);
    EXPECT_EQ(store->history().front(), looks[4]);
    EXPECT_EQ(store->history().back(), looks[43]);

    QSignalSpy historySpy(store.get(), &Store::historyChanged);
    for (int step = 1; step <= 40; ++step) {
        store->undo();
        EXPECT_EQ(store->look(), looks[44 - step]) << step;
    }
    EXPECT_TRUE(store->history().empty());
    const double started = store->transitionStart();
    time.advance(1);
    store->undo();  // nothing left: the look stays, observers still hear of it
    EXPECT_EQ(store->look(), looks[4]);
    EXPECT_EQ(store->transitionStart(), started);
    EXPECT_EQ(historySpy.count(), 41);
}

TEST_F(StoreOperationsTest, PushHistoryAddsOnlyALookThatDiffersFromTheWorkingOne) {
    store->pushHistory(store->look());
    EXPECT_TRUE(store->history().empty());
    store->pushHistory(lookWithSeed(2));
    EXPECT_EQ(store->history(), std::vector<Look>{lookWithSeed(2)});
    EXPECT_EQ(store->look(), Look());
    for (const Look& look : distinctLooks(45))
        store->pushHistory(look);
    EXPECT_EQ(store->history().size(), 40u);
}

// ---- Desktop ----

TEST_F(StoreOperationsTest, FirstApplyRecordsNoHistoryAndBlendsFromItself) {
    store->setMotion(false);
    store->setLook(lookWithSeed(5));
    time.advance(7);
    store->applyToDesktop(std::nullopt, true, std::nullopt, true);
    EXPECT_EQ(store->desktop(), lookWithSeed(5));
    EXPECT_EQ(store->desktopPrevious(), lookWithSeed(5));
    EXPECT_EQ(store->desktopTransitionStart(), time.mediaNow());
    EXPECT_TRUE(store->desktopHistory().empty());
    EXPECT_FALSE(store->appliedMotion());
    EXPECT_EQ(storedDesktop(), lookWithSeed(5));
    EXPECT_EQ(defaults->boolValue("appliedMotion"), false);
    EXPECT_EQ(applies, std::vector<bool>{true});
    EXPECT_EQ(writesOf("desktopHistory"), 0);
}

TEST_F(StoreOperationsTest, ReapplyingTheDesktopLookRestartsTheBlendAndRewritesBothKeys) {
    applied(lookWithSeed(1), true);
    time.advance(4);
    writes.clear();
    store->applyToDesktop(lookWithSeed(1), true, true, false);
    EXPECT_TRUE(store->desktopHistory().empty());
    EXPECT_EQ(store->desktopPrevious(), lookWithSeed(1));
    EXPECT_EQ(store->desktopTransitionStart(), time.mediaNow());
    EXPECT_EQ(writes, (QStringList{"desktop", "appliedMotion"}));
    EXPECT_EQ(applies, (std::vector<bool>{true, false}));
}

TEST_F(StoreOperationsTest, ApplyWithHistoryPutsTheOldDesktopLookOnTheList) {
    applied(lookWithSeed(1), true);
    store->applyToDesktop(lookWithSeed(2), true, std::nullopt, false);
    EXPECT_EQ(store->desktopHistory(), std::vector<Look>{lookWithSeed(1)});
    EXPECT_EQ(store->desktopPrevious(), lookWithSeed(1));
    store->applyToDesktop(lookWithSeed(3), false, std::nullopt, false);
    EXPECT_EQ(store->desktopHistory(), std::vector<Look>{lookWithSeed(1)});
    EXPECT_EQ(store->desktopPrevious(), lookWithSeed(2));
    EXPECT_EQ(relaunch().desktopHistory(), std::vector<Look>{lookWithSeed(1)});
    EXPECT_EQ(store->desktop(), lookWithSeed(3));
}

TEST_F(StoreOperationsTest, TrimmingTheDesktopHistoryWritesTheListTwice) {
    const auto older = distinctLooks(40);
    store->setDesktopHistory(older);
    applied(lookWithSeed(1), true);
    std::vector<size_t> writtenSizes;
    defaults->onChange = [&](const QString& key) {
        if (key == "desktopHistory")
            writtenSizes.push_back(LookCoding::decodeLooks(*defaults->dataValue(key))->size());
    };
    QSignalSpy spy(store.get(), &Store::desktopHistoryChanged);
    store->applyToDesktop(lookWithSeed(2), true, std::nullopt, false);
    EXPECT_EQ(writtenSizes, (std::vector<size_t>{41, 40}));
    EXPECT_EQ(spy.count(), 2);
    ASSERT_EQ(store->desktopHistory().size(), 40u);
    EXPECT_EQ(store->desktopHistory().front(), older[1]);
    EXPECT_EQ(store->desktopHistory().back(), lookWithSeed(1));
}

struct MotionCase {
    const char* name;
    bool storeMotion;
    std::optional<bool> argument;
    bool expected;
};

TEST_F(StoreOperationsTest, AppliedMotionComesFromTheArgumentOrTheStore) {
    const std::vector<MotionCase> cases = {
        {"noneTakesStoreTrue", true, std::nullopt, true},
        {"noneTakesStoreFalse", false, std::nullopt, false},
        {"falseOverStoreTrue", true, false, false},
        {"trueOverStoreFalse", false, true, true},
    };
    for (const auto& c : cases) {
        store->setMotion(c.storeMotion);
        store->applyToDesktop(std::nullopt, false, c.argument, false);
        EXPECT_EQ(store->appliedMotion(), c.expected) << c.name;
        EXPECT_EQ(defaults->boolValue("appliedMotion"), c.expected) << c.name;
        EXPECT_EQ(relaunch().appliedMotion(), c.expected) << c.name;
    }
}

TEST_F(StoreOperationsTest, ApplyWithoutACallbackStillStoresEverything) {
    store->onApply = nullptr;
    store->applyToDesktop(lookWithSeed(6), true, false, false);
    EXPECT_EQ(storedDesktop(), lookWithSeed(6));
    EXPECT_EQ(defaults->boolValue("appliedMotion"), false);
}

TEST_F(StoreOperationsTest, ApplyingALookThatCannotBeEncodedRemovesTheDesktopKey) {
    applied(lookWithSeed(1), true);
    ASSERT_TRUE(defaults->contains("desktop"));
    Look broken;
    broken.scale = -std::numeric_limits<float>::infinity();
    store->applyToDesktop(broken, false, std::nullopt, false);
    EXPECT_FALSE(defaults->contains("desktop"));
    EXPECT_FALSE(relaunch().desktop());
}

// ---- New and previous wallpaper ----

struct PhotoCase {
    const char* name;
    std::optional<QString> desktopPhoto;  // nullopt with hasDesktop false: no desktop look
    bool hasDesktop;
    std::optional<QString> workingPhoto;
    std::optional<QString> expected;
};

TEST_F(StoreOperationsTest, NewWallpaperKeepsThePhotoOfTheDesktopElseOfTheWorkingLook) {
    const std::vector<PhotoCase> cases = {
        {"desktopPhotoWins", "/p/desk.png", true, "/p/work.png", "/p/desk.png"},
        {"noDesktopTakesWorking", std::nullopt, false, "/p/work.png", "/p/work.png"},
        {"desktopWithoutPhotoTakesWorking", std::nullopt, true, "/p/work.png", "/p/work.png"},
        {"noPhotoAnywhere", std::nullopt, true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        defaults->remove("desktop");
        Store& s = launch();
        s.setRandomSource(&random);
        if (c.hasDesktop) {
            Look desk = lookWithSeed(1);
            desk.imagePath = c.desktopPhoto;
            s.applyToDesktop(desk, false, std::nullopt, false);
        }
        Look working = lookWithSeed(2);
        working.imagePath = c.workingPhoto;
        s.setLook(working);
        s.newWallpaper();
        EXPECT_EQ(s.look().imagePath, c.expected) << c.name;
        EXPECT_EQ(s.desktop(), s.look()) << c.name;
        EXPECT_EQ(s.history().back(), working) << c.name;
    }
}

TEST_F(StoreOperationsTest, NewWallpaperNeverPicksThePhotoPatternAndRecordsBothHistories) {
    applied(lookWithSeed(1), true);
    for (int i = 0; i < 200; ++i) {
        const Look before = store->look();
        const Look desktopBefore = *store->desktop();
        store->newWallpaper();
        ASSERT_NE(store->look().pattern, Pattern::image);
        ASSERT_EQ(store->desktop(), store->look());
        ASSERT_EQ(store->history().back(), before);
        ASSERT_EQ(store->desktopHistory().back(), desktopBefore);
    }
    EXPECT_EQ(store->history().size(), 40u);
    EXPECT_EQ(store->desktopHistory().size(), 40u);
    EXPECT_FALSE(applies.back());
}

TEST_F(StoreOperationsTest, NewWallpaperUsesTheStoreMotionFirstAndAppliedMotionAfter) {
    store->setMotion(false);
    store->newWallpaper();
    EXPECT_FALSE(store->appliedMotion());
    store->applyToDesktop(std::nullopt, false, true, false);
    store->setMotion(false);
    store->newWallpaper();
    EXPECT_TRUE(store->appliedMotion());
}

TEST_F(StoreOperationsTest, PreviousWallpaperWalksBackAndConsumesTheHistory) {
    applied(lookWithSeed(1), false);
    store->applyToDesktop(lookWithSeed(2), true, false, false);
    store->applyToDesktop(lookWithSeed(3), true, false, false);
    store->setMotion(true);  // the restored look keeps the desktop's motion, not this
    store->setLook(lookWithSeed(9));  // the editor has moved on
    ASSERT_EQ(store->desktopHistory(), (std::vector<Look>{lookWithSeed(1), lookWithSeed(2)}));
    const size_t undoSteps = store->history().size();
    applies.clear();

    store->previousWallpaper();
    EXPECT_EQ(store->look(), lookWithSeed(2));
    EXPECT_EQ(store->desktop(), lookWithSeed(2));
    EXPECT_EQ(store->desktopPrevious(), lookWithSeed(3));
    EXPECT_EQ(store->previous(), lookWithSeed(9));
    EXPECT_EQ(store->history().back(), lookWithSeed(9));
    EXPECT_EQ(store->history().size(), undoSteps + 1);
    EXPECT_EQ(store->desktopHistory(), std::vector<Look>{lookWithSeed(1)});
    EXPECT_FALSE(store->appliedMotion());
    EXPECT_EQ(storedDesktop(), lookWithSeed(2));

    store->previousWallpaper();  // the working look equals the desktop: no undo step
    EXPECT_EQ(store->look(), lookWithSeed(1));
    EXPECT_EQ(store->history().size(), undoSteps + 2);
    EXPECT_TRUE(store->desktopHistory().empty());
    EXPECT_EQ(applies, (std::vector<bool>{false, false}));
    EXPECT_TRUE(relaunch().desktopHistory().empty());
}

TEST_F(StoreOperationsTest, PreviousWallpaperAddsNoUndoStepWhenTheWorkingLookIsTheRestoredOne) {
    applied(lookWithSeed(1), true);
    store->applyToDesktop(lookWithSeed(2), true, std::nullopt, false);
    store->setLook(lookWithSeed(1));
    const auto history = store->history();
    store->previousWallpaper();
    EXPECT_EQ(store->history(), history);
    EXPECT_EQ(store->look(), lookWithSeed(1));
}

TEST_F(StoreOperationsTest, PreviousWallpaperWithEmptyHistoryOnlyNotifiesAndWrites) {
    applied(lookWithSeed(1), true);
    applies.clear();
    writes.clear();
    QSignalSpy spy(store.get(), &Store::desktopHistoryChanged);
    const Look look = store->look();
    store->previousWallpaper();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(writes, QStringList{"desktopHistory"});
    EXPECT_EQ(store->look(), look);
    EXPECT_EQ(store->desktop(), lookWithSeed(1));
    EXPECT_TRUE(applies.empty());
}

// ---- Palette draft ----

TEST_F(StoreOperationsTest, CancellingADraftPutsBackTheColoursFromBeforeTheEdit) {
    Look look = lookWithSeed(3);
    look.custom = std::vector<Rgb>{0xaa0000, 0x00bb00};
    store->setLook(look);
    store->setDraftStops(std::vector<Rgb>{0xaa0000, 0x00bb00});
    store->setDraftStopsIndex(0);
    Look drafting = look;
    drafting.custom = std::vector<Rgb>{0x123456};
    store->setLook(drafting);
    const auto historyBefore = store->history();
    const double started = store->transitionStart();

    store->cancelDraftStops();
    EXPECT_EQ(store->look(), look);
    EXPECT_FALSE(store->draftStops());
    EXPECT_FALSE(store->draftStopsIndex());
    EXPECT_EQ(store->stopsBeforeEdit(), look.custom);
    EXPECT_EQ(store->history(), historyBefore);
    EXPECT_EQ(store->transitionStart(), started);
}

TEST_F(StoreOperationsTest, CancellingADraftOfAPaletteLookRemovesTheCustomColours) {
    store->setDraftStops(std::vector<Rgb>{1, 2});  // look had no custom colours
    Look drafting = store->look();
    drafting.custom = std::vector<Rgb>{1, 2};
    store->setLook(drafting);
    QSignalSpy indexSpy(store.get(), &Store::draftStopsIndexChanged);
    store->cancelDraftStops();
    EXPECT_FALSE(store->look().custom);
    EXPECT_EQ(indexSpy.count(), 0);  // it held no value
}

TEST_F(StoreOperationsTest, CancelWithoutADraftChangesNothing) {
    Look look;
    look.custom = std::vector<Rgb>{5};
    store->setLook(look);
    store->setStopsBeforeEdit(std::vector<Rgb>{6});
    time.advance(1);
    QSignalSpy lookSpy(store.get(), &Store::lookChanged);
    store->cancelDraftStops();
    EXPECT_EQ(store->look(), look);
    EXPECT_EQ(lookSpy.count(), 0);
    EXPECT_EQ(time.pendingCount(), 0);
}

// ---- Queries ----

TEST_F(StoreOperationsTest, IsAppliedNeedsTheSameLookAndTheSameMotion) {
    EXPECT_FALSE(store->isApplied());  // no desktop look yet
    store->setLook(lookWithSeed(1));
    store->setMotion(true);
    store->applyToDesktop(std::nullopt, true, std::nullopt, true);
    EXPECT_TRUE(store->isApplied());
    store->setMotion(false);
    EXPECT_FALSE(store->isApplied());
    store->setMotion(true);
    store->setLook(lookWithSeed(2));
    EXPECT_FALSE(store->isApplied());
    Look negativeZero = lookWithSeed(1);
    negativeZero.offset = -0.0f;  // equal to 0 by look equality
    store->setLook(negativeZero);
    EXPECT_TRUE(store->isApplied());
}

TEST_F(StoreOperationsTest, ReferencedImagePathsGathersEveryStoredLookOnce) {
    store->setPresets({Preset{QUuid::createUuid(), "P", lookWithPhoto("/p/shared.png", 1), true},
                       Preset{QUuid::createUuid(), "Q", lookWithSeed(2), false}});
    applied(lookWithPhoto("/p/desk-old.png", 3), true);
    store->applyToDesktop(lookWithPhoto("/p/desk.png", 4), true, std::nullopt, false);
    store->commitLook(lookWithPhoto("/p/undo.png", 5));
    store->commitLook(lookWithPhoto("/p/shared.png", 6));
    store->setHistory({lookWithPhoto("/p/undo.png", 5), lookWithSeed(7)});
    EXPECT_EQ(store->referencedImagePaths(),
              (QSet<QString>{"/p/shared.png", "/p/desk-old.png", "/p/desk.png", "/p/undo.png"}));

    Store& fresh = relaunch();
    fresh.setLook(Look());
    fresh.setPresets({});
    EXPECT_EQ(fresh.referencedImagePaths(), (QSet<QString>{"/p/desk-old.png", "/p/desk.png"}));
}

}  // namespace
