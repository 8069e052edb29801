/*
 * Checks when an item glows and what the glow looks like. Each test puts an item on the stage,
 * attaches the glow after a tick has let the item be created, and moves the pointer in and out by
 * hand. The filters of the item, or of a child with the reserved name, are then read to see
 * whether the glow is there.
 */
#include <gtest/gtest.h>

#include "game_engine/items/IFGlow.h"
#include "game_engine/items/ItemFixture.h"
#include "runtime/display/Filter.h"

using game_engine::items::IFGlow;
using runtime::GlowFilter;

class GlowFixture : public items_tests::ItemStage {
 protected:
  // Returns null unless the node has exactly one filter and it is a glow, so a filter left beside
  // it fails too. The pointer is borrowed from the node; read it before the filters change.
  static const GlowFilter* onlyGlow(const runtime::DisplayObject& node) {
    if (node.filters().size() != 1) return nullptr;
    return dynamic_cast<const GlowFilter*>(node.filters()[0].get());
  }
  static void expectGlow(const GlowFilter& f, uint32_t color, double alpha, double blur, double strength) {
    EXPECT_EQ(f.color, color);
    EXPECT_EQ(f.alpha, alpha);
    EXPECT_EQ(f.blurX, blur);
    EXPECT_EQ(f.blurY, blur);
    EXPECT_EQ(f.strength, strength);
    EXPECT_EQ(f.quality, 1);
    EXPECT_FALSE(f.inner);
    EXPECT_FALSE(f.knockout);
  }
};

TEST_F(GlowFixture, OnlyTheGlowChildGlowsWhileThePointerIsOverTheItem) {
  auto item = boxItem(100, 100);
  auto glow_child = items_tests::rectShape(0, 0, 100, 100, 0xFFFFFF, IFGlow::GLOW_CHILD_NAME);
  item->addChildAt(glow_child, 0);
  ticks(1);
  auto glow = runtime::make<IFGlow>(0x00FF00, 12, 0.5, 3);
  item->addFunctionality(glow);
  EXPECT_TRUE(item->buttonMode());
  EXPECT_TRUE(glow_child->filters().empty()) << "no glow without the pointer";

  moveTo(150, 150);
  const GlowFilter* f = onlyGlow(*glow_child);
  ASSERT_NE(f, nullptr);
  expectGlow(*f, 0x00FF00, 0.5, 12, 3);
  EXPECT_TRUE(item->filters().empty());

  moveTo(500, 500);
  EXPECT_TRUE(glow_child->filters().empty());
}

TEST_F(GlowFixture, WithoutAGlowChildTheItemGlowsAndGlowOffClearsItsOtherFilters) {
  auto item = boxItem(100, 100);
  // The foreign filter is gone as soon as the glow shows, since `onlyGlow` accepts a single
  // filter, and it does not come back afterwards.
  item->setFilters({std::make_shared<GlowFilter>(0x123456)});
  ticks(1);
  item->addFunctionality(runtime::make<IFGlow>());
  moveTo(150, 150);
  const GlowFilter* f = onlyGlow(*item);
  ASSERT_NE(f, nullptr);
  expectGlow(*f, 0xFFFFFF, 1, 10, 2);
  moveTo(500, 500);
  EXPECT_TRUE(item->filters().empty());
}

TEST_F(GlowFixture, APermanentGlowShowsWithoutThePointerUntilDeactivation) {
  auto item = boxItem(100, 100);
  ticks(1);
  auto glow = runtime::make<IFGlow>();
  item->addFunctionality(glow);
  glow->permanent(true);
  EXPECT_NE(onlyGlow(*item), nullptr);
  moveTo(150, 150);
  moveTo(500, 500);
  EXPECT_NE(onlyGlow(*item), nullptr) << "the pointer leaving does not end a permanent glow";

  glow->deActivate();
  EXPECT_TRUE(item->filters().empty());
  EXPECT_FALSE(item->buttonMode());
  moveTo(150, 150);
  EXPECT_TRUE(item->filters().empty()) << "an inactive glow ignores the pointer";
}

TEST_F(GlowFixture, PermanentOnAnInactiveGlowWaitsForActivation) {
  auto item = boxItem(100, 100);
  ticks(1);
  auto glow = runtime::make<IFGlow>();
  item->addFunctionality(glow, false);
  glow->permanent(true);
  EXPECT_TRUE(item->filters().empty());
  item->activateFunctionality(IFGlow::TYPE);
  EXPECT_NE(onlyGlow(*item), nullptr);
  // The pointer has not been over the item yet, so ending the permanent glow leaves no reason to
  // glow.
  glow->permanent(false);
  EXPECT_TRUE(item->filters().empty()) << "back to glowing under the pointer";
  moveTo(150, 150);
  EXPECT_NE(onlyGlow(*item), nullptr);
}
