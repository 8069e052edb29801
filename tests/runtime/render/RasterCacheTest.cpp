#include "runtime/render/RasterCache.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

RasterKey keyOf(uint64_t content) { return RasterKey::of(RasterKey::Kind::Art, content, {}, {}); }

std::shared_ptr<const Raster> kilobytes(int kb) { return std::make_shared<const Raster>(256, kb); }

TEST(RasterCacheTest, EvictsTheLeastRecentlyUsedButNeverWhatIsShown) {
  RasterCache cache(10 * 1024);
  cache.nextFrame();
  for (uint64_t i = 1; i <= 4; ++i) cache.insert(keyOf(i), kilobytes(4));
  EXPECT_EQ(cache.size(), 4u);  // all shown in this frame: over the bound, but kept
  cache.nextFrame();
  ASSERT_TRUE(cache.find(keyOf(1)));  // still shown
  cache.nextFrame();
  EXPECT_EQ(cache.size(), 2u);  // 2 and 3 were the least recently used
  EXPECT_TRUE(cache.find(keyOf(1)));
  EXPECT_TRUE(cache.find(keyOf(4)));
  EXPECT_LE(cache.bytes(), 10u * 1024);
}

TEST(RasterCacheTest, RastersOfAScreenLeftBehindGoAfterTheIdleTime) {
  RasterCache cache(size_t{1} << 30, 5);
  cache.nextFrame();
  cache.insert(keyOf(1), kilobytes(64));  // the screen left
  cache.insert(keyOf(2), kilobytes(64));  // shown on every frame
  size_t freed = 0;
  for (int frame = 0; frame < 5; ++frame) {
    freed += cache.nextFrame();
    ASSERT_TRUE(cache.find(keyOf(2)));
  }
  EXPECT_EQ(cache.size(), 2u);
  freed += cache.nextFrame();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(freed, 64u * 1024);
  EXPECT_FALSE(cache.find(keyOf(1)));
  EXPECT_EQ(cache.bytes(), 64u * 1024);
}

// A raster that a frame shows without looking it up (a draw op taken over as it was) is held
// elsewhere: neither the bound nor the idle time lets it go, as dropping it would free nothing.
TEST(RasterCacheTest, WhatIsHeldElsewhereStaysUnlookedForWhateverTheBoundOrTheIdleTime) {
  RasterCache cache(6 * 1024, 3);
  cache.nextFrame();
  auto shown = kilobytes(4);
  cache.insert(keyOf(1), shown);
  cache.insert(keyOf(2), kilobytes(4));
  for (int frame = 0; frame < 6; ++frame) cache.nextFrame();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.find(keyOf(1)), shown);
  shown.reset();
  for (int frame = 0; frame < 5; ++frame) cache.nextFrame();
  EXPECT_EQ(cache.size(), 0u) << "once only the cache holds it, the idle time lets it go";
}

TEST(RasterCacheTest, AnEntryWhoseOwnerIsGoneIsNotFound) {
  RasterCache cache(size_t{1} << 20);
  auto owner = std::make_shared<int>(1);
  cache.insert(keyOf(1), kilobytes(1), owner);
  EXPECT_TRUE(cache.find(keyOf(1)));
  owner.reset();
  EXPECT_FALSE(cache.find(keyOf(1)));
  EXPECT_EQ(cache.bytes(), 0u);
}

// Before a raster is drawn the cache lets go of what only it holds and this frame has not used,
// least recently used first, until the new one fits; what is in use this frame or held elsewhere
// (shown by the last frame) stays.
TEST(RasterCacheTest, MakingRoomDropsOnlyWhatNothingElseHoldsAndThisFrameHasNotUsed) {
  RasterCache cache(16 * 1024);
  cache.nextFrame();
  auto held = kilobytes(4);
  cache.insert(keyOf(1), kilobytes(4));  // the least recently used: goes first
  cache.insert(keyOf(2), held);          // still held by a draw op: stays
  cache.insert(keyOf(3), kilobytes(4));
  cache.nextFrame();
  ASSERT_TRUE(cache.find(keyOf(3)));  // used in this frame: stays
  EXPECT_EQ(cache.makeRoom(4 * 1024), 0u);  // fits as it is
  EXPECT_EQ(cache.makeRoom(8 * 1024), 4u * 1024);
  EXPECT_FALSE(cache.find(keyOf(1)));
  EXPECT_EQ(cache.makeRoom(16 * 1024), 0u);  // nothing else may go, though it does not fit
  EXPECT_TRUE(cache.find(keyOf(2)));
  EXPECT_TRUE(cache.find(keyOf(3)));
  EXPECT_EQ(cache.bytes(), 8u * 1024);
}

}  // namespace
}  // namespace runtime
