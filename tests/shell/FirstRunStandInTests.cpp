/*
 * Checks what FirstRunStandIn does on its first show and on a second one, with a recording edge
 * service in place of a real panel. The fixture counts installs and desktop applies, so each test
 * can tell what a show caused.
 */
#include "shell/FirstRunStandIn.h"

#include "model/Store.h"
#include "platform/VirtualTime.h"
#include "shell/EdgeService.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

namespace {

// Records installs instead of building a panel.
struct RecordingEdge : EdgeService {
    int installs = 0;
    void install() override { ++installs; }
};

struct FirstRunStandInTest : ::testing::Test {
    VirtualTime time;
    VirtualTime::Scope scope{time};
    TempDefaults defaults;
    Store store{*defaults};
    RecordingEdge edge;
    int applies = 0;

    void SetUp() override {
        EdgeService::setShared(&edge);
        store.onApply = [this](bool) { ++applies; };
    }
    // The recorder dies with the fixture, so the shared pointer must not outlive the test.
    void TearDown() override { EdgeService::setShared(nullptr); }
};

}  // namespace

TEST_F(FirstRunStandInTest, FirstLaunchGetsTheHandleAndTheWorkingLookOnTheDesktop) {
    FirstRunStandIn standIn(store);
    standIn.show();
    EXPECT_EQ(edge.installs, 1);
    ASSERT_TRUE(store.desktop());
    EXPECT_EQ(*store.desktop(), store.look());
    EXPECT_EQ(store.appliedMotion(), store.motion());
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(defaults->contains(QStringLiteral("onboarded"))) << "the real first-run window must still show";
}

TEST_F(FirstRunStandInTest, AnExistingDesktopLookIsKeptAndAReopenOpensThePanel) {
    Look other;
    other.pattern = Pattern::halo;
    store.applyToDesktop(other, true, false, false);
    // Drops the count of the setup call above, so that only an apply made by show is seen.
    applies = 0;
    FirstRunStandIn standIn(store);
    standIn.show();
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(*store.desktop(), other);

    standIn.show();
    // Still 1: the second show switches the mode and installs nothing again.
    EXPECT_EQ(edge.installs, 1);
    EXPECT_EQ(edge.mode(), EdgeService::Mode::open);
}
