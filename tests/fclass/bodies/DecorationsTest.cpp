/*
 * Plays the decorative symbols frame by frame and checks when they leave, announce their progress
 * or let clicks through to what lies beneath. The content library is loaded once for the suite
 * because its symbols carry the timelines under test, while the stage, the screen and the services
 * are new for each test. A clip starts on frame 1, so n ticks bring a playing one to frame n + 1;
 * the frame numbers expected below rest on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fclass/bodies/Stea.h"
#include "fclass/bodies/Stea2.h"
#include "game_engine/buttons/ButtonFixtures.h"
#include "runtime/content/ContentLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Services.h"

namespace fclass::bodies {
namespace {

class DecorationsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime::ContentErrors errors;
    library = runtime::ContentLibrary::load(TEST_FIXTURES_DIR "/content/screens", nullptr, errors);
    std::string all;
    // The load errors are joined into one text so that a failed load reports them together.
    for (const auto& e : errors) all += std::string(e.what()) + "\n";
    ASSERT_TRUE(library) << all;
  }
  void SetUp() override {
    // A failed assertion in SetUpTestSuite doesn't keep the tests from running, so each one checks
    // the library again before using it.
    ASSERT_TRUE(library);
    runtime::services::Services::install(runtime::services::Services::headless());
    game_engine::testing::registerButtonSounds();
    stage = runtime::Stage::create();
    screen = runtime::make<runtime::Clip>();
    stage->addChild(screen);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  runtime::DisplayObjectPtr makeSymbol(const std::string& name) {
    // The cast gives null when the symbol isn't of a display class; the tests cast further to the
    // type they need and assert on that.
    return std::dynamic_pointer_cast<runtime::DisplayObject>(library->symbolClass(name)->create());
  }
  // A button under the point (50, 50) of the screen, the decoration above it.
  std::shared_ptr<game_engine::testing::TestBaseButton> buttonBelow() {
    auto button = runtime::make<game_engine::testing::TestBaseButton>();
    screen->addChildAt(button, 0);
    return button;
  }

  static inline std::shared_ptr<runtime::ContentLibrary> library;
  runtime::StagePtr stage;
  runtime::ClipPtr screen;
};

TEST_F(DecorationsTest, StarBurstStandsAtTheCutPositionPlaysWithItsChildrenAndLeavesAfterFrame29) {
  // The fraction is cut toward zero, not rounded down: 717.4 + 12 = 729.4 becomes 729, and -3.9
  // becomes -3 where a floor would give -4.
  struct Case {
    double x, y;
    double at_x, at_y;
  } cases[] = {{717.4 + 12, 373.4 + 5, 729, 378}, {-3.9, 2.99, -3, 2}, {10, 20, 10, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    auto burst = runtime::make<Stea2>(c.x, c.y);
    screen->addChild(burst);
    EXPECT_EQ(burst->x(), c.at_x);
    EXPECT_EQ(burst->y(), c.at_y);
    EXPECT_TRUE(burst->isPlaying());
    auto spark = std::dynamic_pointer_cast<runtime::Clip>(burst->getChildByName("spark"));
    ASSERT_NE(spark, nullptr) << "the symbol's timeline is bound to the class";
    EXPECT_TRUE(spark->isPlaying());

    // 27 ticks lead from frame 1 to 28, still on the screen; the next tick reaches frame 29 and
    // the burst is gone.
    frames(27);
    EXPECT_EQ(burst->currentFrame(), 28);
    EXPECT_EQ(burst->parent(), screen.get());
    frames(1);
    EXPECT_EQ(burst->parent(), nullptr) << "gone after its frame 29";
    EXPECT_FALSE(screen->contains(burst.get()));
  }
}

TEST_F(DecorationsTest, AStarBurstRemovedEarlierEndsQuietly) {
  auto burst = runtime::make<Stea2>(1.5, 1.5);
  screen->addChild(burst);
  frames(5);
  screen->removeChild(burst);
  // 5 + 40 ticks go well past the 29-frame life, so an ending that still counted on having a
  // parent would show up here.
  frames(40);
  EXPECT_EQ(burst->parent(), nullptr);
}

TEST_F(DecorationsTest, ClicksOnTheStarReachTheButtonBeneath) {
  auto button = buttonBelow();
  auto star = std::dynamic_pointer_cast<Stea>(makeSymbol("fclass.bodies::Stea"));
  ASSERT_NE(star, nullptr);
  screen->addChild(star);
  EXPECT_FALSE(star->mouseEnabled());
  EXPECT_FALSE(star->mouseChildren());
  EXPECT_EQ(stage->pointerTargetAt(50, 20), button.get());

  // Switched on again by someone else, the star lets go again on its frame 12.
  star->setMouseEnabled(true);
  star->setMouseChildren(true);
  star->play();
  // 10 ticks lead to frame 11, where the switched-on state still holds; the eleventh reaches frame
  // 12.
  frames(10);
  EXPECT_TRUE(star->mouseEnabled());
  frames(1);
  EXPECT_EQ(star->currentFrame(), 12);
  EXPECT_FALSE(star->mouseEnabled());
  EXPECT_FALSE(star->mouseChildren());
}

TEST_F(DecorationsTest, ClicksOnTheSparklesReachTheButtonBeneath) {
  auto button = buttonBelow();
  auto sparkles = makeSymbol("Sparkles_");
  screen->addChild(sparkles);
  EXPECT_EQ(stage->pointerTargetAt(50, 20), button.get());
}

TEST_F(DecorationsTest, BackgroundCoverAnnouncesFillAtFrame35AndDoneAtFrame80) {
  auto holder = std::dynamic_pointer_cast<game_engine::entity::Animation>(makeSymbol("CoverHolder_"));
  ASSERT_NE(holder, nullptr);
  auto cover = std::dynamic_pointer_cast<runtime::Clip>(holder->getChildByName("cover"));
  std::vector<std::string> heard;
  // Both callbacks hold `heard` and `cover` by reference, so they may run only while this test
  // body does.
  holder->addCB(game_engine::entity::Animation::CB_TYPE_INFO,
                runtime::Value(runtime::fn([&](const runtime::Value&, const runtime::Value& info) {
                  heard.push_back(info.toString() + "@" + std::to_string(cover->currentFrame()));
                })));
  holder->addCB(game_engine::entity::Animation::CB_TYPE_DONE, runtime::Value(runtime::fn([&](const runtime::Value&) {
                  heard.push_back("done@" + std::to_string(cover->currentFrame()));
                })));
  screen->addChild(holder);
  holder->playAnimation();
  // 100 ticks go past the 80 frames, so a cover that looped instead of stopping would run on into
  // a second round.
  frames(100);
  EXPECT_EQ(heard, (std::vector<std::string>{"fill@35", "done@80"}));
  EXPECT_EQ(cover->totalFrames(), 80);
  EXPECT_FALSE(cover->isPlaying());
}

}  // namespace
}  // namespace fclass::bodies
