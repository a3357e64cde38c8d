/*
 * Checks how looks are reduced to thumbnail keys and how the cache batches missing ones, limits
 * its size and recovers from failed renders. A fake renderer records its calls, so their number
 * shows whether a lookup was served from the cache. The last test uses the real renderer and
 * compares pixels. Tests that touch shared state put it back at the end, since it outlives their
 * local objects.
 */
#include "FakeThumbnailRender.h"
#include "editor/ThumbnailCache.h"
#include "model/Store.h"
#include "render/Renderer.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Looks with distinct keys.
std::vector<Look> distinctLooks(int count, int firstPalette = 0) {
    // Only the palette differs, and the key keeps it. Ranges that overlap therefore give equal
    // keys: distinctLooks(5, 100) lies within distinctLooks(240).
    std::vector<Look> looks;
    for (int i = 0; i < count; ++i) {
        Look look;
        look.palette = firstPalette + i;
        looks.push_back(look);
    }
    return looks;
}

class ThumbnailCacheTest : public ::testing::Test {
protected:
    // Declared before the cache, whose initialiser calls function() on it, and destroyed after it.
    FakeRender render;
    ThumbnailCache cache{render.function()};
};

}  // namespace

TEST(ThumbnailKey, KeepsWhatShowsAndFixesTheSixMotionAndTextureFields) {
    Look look;
    look.pattern = Pattern::cells;
    look.palette = 17;
    look.dither = Dither::halftone;
    look.pixel = 14;
    look.levels = 3;
    look.scale = 2.5f;
    look.warp = 0.2f;
    look.speed = 2;
    look.contrast = 1.8f;
    look.offset = 0.4f;
    look.grain = 0.3f;
    look.vignette = 0.9f;
    look.invert = true;
    look.seed = 50;
    look.imagePath = QStringLiteral("/photos/a.png");
    look.custom = std::vector<Rgb>{0x112233, 0x445566};

    // Everything not overwritten below must pass through unchanged, including the photo path and
    // the custom colours.
    Look expected = look;
    expected.scale = 1;
    expected.warp = 1;
    expected.speed = 0;
    expected.grain = 0;
    expected.vignette = 0;
    expected.seed = 12;
    EXPECT_EQ(thumbnailKey(look), expected);
    // Reducing a key again changes nothing, so a key can be passed wherever a look is expected.
    EXPECT_EQ(thumbnailKey(expected), expected);
}

TEST_F(ThumbnailCacheTest, OneBatchRendersEachMissingKeyOnceInOrder) {
    std::vector<Look> looks = distinctLooks(3);
    Look twin = looks[1];
    twin.scale = 2;
    twin.seed = 40;  // same key as looks[1]
    looks.push_back(twin);
    // Five looks but three keys: the twin and the repeated first look must add nothing to the
    // batch.
    looks.push_back(looks[0]);
    cache.prefetch(looks);

    ASSERT_EQ(render.calls.size(), 1u);
    const FakeRender::Call& call = render.calls.front();
    EXPECT_EQ(call.looks, (std::vector<Look>{thumbnailKey(looks[0]), thumbnailKey(looks[1]), thumbnailKey(looks[2])}));
    EXPECT_EQ(call.width, 176);
    EXPECT_EQ(call.height, 108);
    EXPECT_EQ(call.time, 4.0);
    EXPECT_FALSE(call.useEditorPhase);
    EXPECT_FALSE(call.from.has_value());
    EXPECT_EQ(call.referenceWidth, 520.0f);
    EXPECT_EQ(call.blend, 1.0f);
    EXPECT_EQ(cache.count(), 3);
    // Copies of a QImage that share their data have the same cacheKey(), so equal values mean one
    // stored picture and not two that look alike.
    EXPECT_EQ(cache.cached(twin).cacheKey(), cache.cached(looks[1]).cacheKey());  // both tiles, one picture
    EXPECT_EQ(render.calls.size(), 1u);
}

TEST_F(ThumbnailCacheTest, NothingMissingRendersNothing) {
    // An empty request must not reach the renderer even with an empty batch.
    cache.prefetch({});
    EXPECT_TRUE(render.calls.empty());
    cache.prefetch(distinctLooks(240));
    ASSERT_EQ(cache.count(), 240);
    cache.prefetch(distinctLooks(240));
    // Palettes 100 to 104 are among the 240 already stored, so neither this nor the repeat above
    // renders.
    cache.prefetch(distinctLooks(5, 100));
    EXPECT_EQ(render.calls.size(), 1u);
    EXPECT_EQ(cache.count(), 240);
}

TEST_F(ThumbnailCacheTest, ABatchThatWouldPassTwoHundredFortyEmptiesTheCacheFirst) {
    // The limit is on the sum: 230 + 10 = 240 still fits, while 230 + 11 = 241 empties the cache
    // and leaves the 11 new ones. For 100 + 300 the count is 300, not 400.
    struct Case {
        int cached, added, expectedCount;
        bool oldKept;
    } const cases[] = {
        {230, 10, 240, true},
        {230, 11, 11, false},
        {0, 300, 300, false},  // one batch larger than the limit keeps all of it
        {100, 300, 300, false},
    };
    for (const Case& c : cases) {
        cache.clear();
        cache.prefetch(distinctLooks(c.cached));
        // Palettes from 1000 up never meet the cached ones, so each added look is a missing key.
        const std::vector<Look> added = distinctLooks(c.added, 1000);
        cache.prefetch(added);
        EXPECT_EQ(cache.count(), c.expectedCount) << c.cached << " + " << c.added;
        // With nothing cached beforehand there is no old entry to look for. Otherwise palette 0
        // stands for the old ones.
        if (c.cached > 0) {
            EXPECT_EQ(cache.contains(distinctLooks(1).front()), c.oldKept) << c.cached << " + " << c.added;
        }
        EXPECT_TRUE(cache.contains(added.back()));
    }
}

TEST_F(ThumbnailCacheTest, AFailedRenderLeavesNoEntryAndIsTriedAgain) {
    const Look look = distinctLooks(1).front();
    render.failing = {thumbnailKey(look)};
    EXPECT_TRUE(cache.cached(look).isNull());
    EXPECT_FALSE(cache.contains(look));
    EXPECT_TRUE(cache.cached(look).isNull());
    // One render for each cached() call; contains() in between only looks and must not render.
    EXPECT_EQ(render.calls.size(), 2u);

    render.failing.clear();
    const QImage image = cache.cached(look);
    EXPECT_EQ(image.size(), QSize(176, 108));
    EXPECT_EQ(render.calls.size(), 3u);
}

TEST_F(ThumbnailCacheTest, AShortAnswerLeavesTheLastKeysWithoutPictures) {
    const std::vector<Look> looks = distinctLooks(3);
    // The renderer returns two pictures for three keys. They are matched from the front, so the
    // third key stays missing and does not take a wrong picture.
    render.shortBy = 1;
    cache.prefetch(looks);
    EXPECT_TRUE(cache.contains(looks[0]));
    EXPECT_TRUE(cache.contains(looks[1]));
    EXPECT_FALSE(cache.contains(looks[2]));
    // Pictures go with their own keys, in order.
    EXPECT_EQ(qRed(cache.cached(looks[1]).pixel(0, 0)), 1);
}

TEST(ThumbnailCacheShared, TheFreeFunctionsUseTheSharedCache) {
    FakeRender render;
    // The shared cache may hold pictures from earlier tests, which would spoil the counts below.
    ThumbnailCache::shared().clear();
    ThumbnailCache::shared().setRender(render.function());
    const std::vector<Look> looks = distinctLooks(2);
    prefetchThumbnails(looks);
    EXPECT_EQ(ThumbnailCache::shared().count(), 2);
    EXPECT_FALSE(cachedThumbnail(looks[1]).isNull());
    EXPECT_EQ(render.calls.size(), 1u);
    // The shared cache outlives the local fake, so the fake's function is taken out before the
    // fake goes away.
    ThumbnailCache::shared().setRender({});
    ThumbnailCache::shared().clear();
}

// The real renderer behind the cache, on the machine's OpenGL (llvmpipe
// under Xvfb).
TEST(ThumbnailCacheGl, AThumbnailIsTheKeyLookAtPhaseFour) {
    ASSERT_TRUE(Renderer::contextAvailable()) << "needs an X server with OpenGL 3.3 (run under xvfb-run)";
    TempDefaults defaults;
    Store store(*defaults);
    Renderer::setStore(&store);
    Renderer::resetSharedState();

    ThumbnailCache cache;
    Look moving;
    moving.pattern = Pattern::plasma;
    moving.speed = 2;
    moving.seed = 50;
    moving.grain = 0.2f;
    // The key written out by hand. Scale and warp are left alone, so the exact match below relies
    // on their defaults being the values the key uses.
    Look resting = moving;
    resting.speed = 0;
    resting.seed = 12;
    resting.grain = 0;
    resting.vignette = 0;

    const QImage thumbnail = cache.cached(moving);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(176, 108));
    // The same size, time, reference width and blend as the cache passes to its renderer in the
    // batch test above.
    const QImage direct = Renderer::renderImages({resting}, 176, 108, 4.0, false, std::nullopt, 520, 1).front();
    EXPECT_EQ(thumbnail, direct);
    // Both looks reduce to one key, so the second lookup returns the stored picture.
    EXPECT_EQ(cache.cached(resting).cacheKey(), thumbnail.cacheKey());

    // A different phase would give another picture: the thumbnail really is
    // taken at 4.
    const QImage later = Renderer::renderImages({resting}, 176, 108, 9.0, false, std::nullopt, 520, 1).front();
    EXPECT_NE(thumbnail, later);

    // The renderer was given a pointer to the local store, so it is cleared before the store is
    // destroyed.
    Renderer::resetSharedState();
    Renderer::setStore(nullptr);
}
