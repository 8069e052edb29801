#include <gtest/gtest.h>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

using namespace runtime;

namespace {

// A child kept elsewhere outlives the container it was shown in (the dressed body that the game
// keeps after the dress-up screen is gone): it must not point at the freed container, and
// showing it in a new place must work.
TEST(ContainerLifetime, AChildThatOutlivesItsContainerHasNoParentAndCanBeShownElsewhere) {
  auto stage = Stage::create();
  auto kept = make<Clip>();
  {
    auto old_screen = make<Clip>();
    stage->addChild(old_screen);
    old_screen->addChild(kept);
    stage->removeChild(old_screen);
  }  // the old screen is gone; only the kept child lives on
  EXPECT_EQ(kept->parent(), nullptr);
  auto new_screen = make<Clip>();
  stage->addChild(new_screen);
  new_screen->addChild(kept);
  EXPECT_EQ(kept->parent(), new_screen.get());
  EXPECT_EQ(new_screen->numChildren(), 1);
  EXPECT_TRUE(kept->isOnStage());
}

TEST(ContainerLifetime, AChildMovedAwayBeforeItsOldContainerGoesKeepsItsNewParent) {
  auto moved = make<Clip>();
  auto now = make<Clip>();
  {
    auto before = make<Clip>();
    before->addChild(moved);
    now->addChild(moved);
  }
  EXPECT_EQ(moved->parent(), now.get());
  EXPECT_EQ(now->numChildren(), 1);
}

}  // namespace
