/*
 * Drives a MouseTrail on a real stage by moving the pointer and ticking frames, then reads back
 * its pieces and stored positions. The trail builds its pieces at its first tick, so settings have
 * to be written before that. Each later frame records the pointer, and the pieces take their
 * places from the stored positions, oldest at the front and newest at the back. Tests also cover
 * resting, class name lists, failed creation and switching the trail off and on.
 */
#include "particles/MouseTrail.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Random.h"
#include "runtime/services/Services.h"

namespace particles {
namespace {

using game_engine::testing::scene;
using game_engine::testing::symbol;

// Three library classes of trail pieces.
const runtime::Class& piece(const std::string& name) { return symbol<runtime::Clip>("tests.trail::" + name, scene({})); }
// The static keeps one class object for the whole run, so SetUp can call this before every test
// and class addresses stay comparable.
const runtime::Class& starPiece() {
  static const runtime::Class& c = piece("Star");
  return c;
}
const runtime::Class& heartPiece() {
  static const runtime::Class& c = piece("Heart");
  return c;
}
const runtime::Class& dotPiece() {
  static const runtime::Class& c = piece("Dot");
  return c;
}

// With a lag of 1 and a speed of 0 the newest piece stands on the pointer within the same frame,
// which lets most tests use exact positions.
struct TrailSettings {
  std::string class_name = "tests.trail::Star";
  double pieces = 5;
  int32_t delay = 1;
  double speed = 0;
  bool fade = true;
  bool scale = true;
  bool shuffle = false;
};

class MouseTrailTest : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    runtime::services::Services::install(runtime::services::Services::headless());
    // The trail finds its classes by name, so they must be registered before a trail is created.
    starPiece();
    heartPiece();
    dotPiece();
    stage = runtime::Stage::create();
  }
  void TearDown() override {
    runtime::services::Services::install(runtime::services::Services::headless());
    ConsoleAndExitFixture::TearDown();
  }

  // A trail placed at `at` with those settings, created at the first tick.
  std::shared_ptr<MouseTrail> place(const TrailSettings& s, runtime::Point at = {0, 0}) {
    auto t = runtime::make<MouseTrail>();
    t->class_name = s.class_name;
    t->clones_number = s.pieces;
    t->delay = s.delay;
    t->_speed = s.speed;
    t->_fade = s.fade;
    t->_scale = s.scale;
    t->_shuffle = s.shuffle;
    t->setPosition(at.x, at.y);
    stage->addChild(t);
    return t;
  }
  // One frame with the pointer at (x, y).
  void frameAt(double x, double y) {
    // The move comes before the tick so that the frame already sees the new pointer position.
    stage->pointerMove(x, y);
    stage->tick();
  }
  // Coordinates are relative to the trail, not the stage, hence the subtraction of the trail's own
  // position in the tests.
  static runtime::Point at(const runtime::DisplayObject& node) { return {node.x(), node.y()}; }

  runtime::StagePtr stage;
};

TEST_F(MouseTrailTest, TheHeadFollowsWithLagMinusOneFramesAndTheTailHoldsTheOldestPosition) {
  struct Case {
    int32_t lag;
    double pieces;
    runtime::Point trail_at;
  } cases[] = {{1, 5, {0, 0}}, {3, 3, {0, 0}}, {2, 4, {100, 50}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("lag " + std::to_string(c.lag));
    TrailSettings s;
    s.delay = c.lag;
    s.pieces = c.pieces;
    auto trail = place(s, c.trail_at);
    // The trail stores lag times pieces positions: 5, 9 and 8 in these cases. The 30 frames of
    // walking therefore replace whatever was stored at creation.
    const std::size_t stored = static_cast<std::size_t>(c.lag) * static_cast<std::size_t>(c.pieces);
    // The pointer walks 20 pixels to the right on every frame: at frame k it is at 20 k.
    for (int k = 1; k <= 30; ++k) frameAt(20.0 * k, 300);
    ASSERT_EQ(trail->pieces().size(), static_cast<std::size_t>(c.pieces));
    ASSERT_EQ(trail->positions().size(), stored);
    const auto& head = *trail->pieces().back();
    // For lag 2 and a trail at (100, 50), the head shows frame 29: 20 * 29 - 100 = 480, and 300 -
    // 50 = 250.
    EXPECT_EQ(at(head), (runtime::Point{20.0 * (30 - (c.lag - 1)) - c.trail_at.x, 300 - c.trail_at.y}));
    const auto& tail = *trail->pieces().front();
    // With lag 3 and 3 pieces the oldest of 9 positions is from frame 22, so x is 440. The frame
    // number is computed unsigned, so a case storing more than 31 positions would wrap around and
    // needs more frames.
    EXPECT_EQ(at(tail), (runtime::Point{20.0 * (30 - (stored - 1)) - c.trail_at.x, 300 - c.trail_at.y}));
    for (std::size_t i = 0; i < trail->pieces().size(); ++i) {
      // Neighbouring pieces are lag entries apart, so piece i reads entry i * lag.
      EXPECT_EQ(at(*trail->pieces()[i]), trail->positions()[i * static_cast<std::size_t>(c.lag)]) << "piece " << i;
    }
    stage->removeChild(trail);
  }
}

TEST_F(MouseTrailTest, PiecesMoveOverTheirSpeedInFramesLinearly) {
  TrailSettings s;
  s.pieces = 5;
  s.speed = 4;
  auto trail = place(s);
  // Creation and a settling frame at the origin make 0 the known start of the move.
  frameAt(0, 0);
  frameAt(0, 0);
  frameAt(40, 0);
  // A speed of 4 covers 1/4 of the gap per frame: 40 / 4 = 10, then 10 + 30 / 4 = 17.5, then 17.5
  // + 22.5 / 4 = 23.125.
  EXPECT_DOUBLE_EQ(trail->pieces().back()->x(), 10) << "a quarter of the way after one frame";
  // Every frame starts a new move from where the piece stands: a quarter of what is left.
  frameAt(40, 0);
  EXPECT_DOUBLE_EQ(trail->pieces().back()->x(), 17.5);
  frameAt(40, 0);
  EXPECT_DOUBLE_EQ(trail->pieces().back()->x(), 23.125);
}

TEST_F(MouseTrailTest, PiecesAreInvisibleUntilThePointerFirstMoves) {
  auto trail = place(TrailSettings{});
  // The pointer reaches (200, 200) before the tick that creates the trail, so from the trail's
  // view it has not moved until the step to 210.
  for (int i = 0; i < 6; ++i) frameAt(200, 200);
  for (const auto& p : trail->pieces()) EXPECT_EQ(p->alpha(), 0);
  frameAt(210, 200);
  for (const auto& p : trail->pieces()) EXPECT_EQ(p->alpha(), 1);
}

TEST_F(MouseTrailTest, FourStillFramesNearTheHeadFadeAndShrinkAndTheNextMoveRestoresAll) {
  auto trail = place(TrailSettings{});
  // Five positions are stored. After three still frames the oldest is still 180, so newest and
  // oldest differ; the fourth pushes it out and all five are 200.
  for (int k = 1; k <= 10; ++k) frameAt(20.0 * k, 100);
  for (int still = 1; still <= 3; ++still) {
    frameAt(200, 100);
    for (const auto& p : trail->pieces()) EXPECT_EQ(p->alpha(), 1) << "still frame " << still;
  }
  frameAt(200, 100);  // the fourth still frame: the newest position equals the one four before
  for (const auto& p : trail->pieces()) {
    // The first resting frame takes alpha to 0.875 and both scales to 0.97.
    EXPECT_DOUBLE_EQ(p->alpha(), 1 - 1.0 / 8);
    EXPECT_DOUBLE_EQ(p->scaleX(), 1 - 0.3 / 10);
    EXPECT_DOUBLE_EQ(p->scaleY(), 1 - 0.3 / 10);
  }
  for (int i = 0; i < 20; ++i) frameAt(200, 100);
  for (const auto& p : trail->pieces()) {
    // Loose bounds allow for easing that never quite arrives: taking an eighth of the remaining
    // alpha 21 times leaves about 0.06.
    EXPECT_LT(p->alpha(), 0.1);
    EXPECT_LT(p->scaleX(), 0.75);
  }
  // Three pixels are enough to end the rest, and the values return to exactly 1 in one frame
  // rather than easing back.
  frameAt(203, 100);
  for (const auto& p : trail->pieces()) {
    EXPECT_EQ(p->alpha(), 1);
    EXPECT_EQ(p->scaleX(), 1);
    EXPECT_EQ(p->scaleY(), 1);
  }
}

TEST_F(MouseTrailTest, AStillPointerFarFromTheHeadIsNoRest) {
  TrailSettings s;
  s.speed = 30;  // the head crawls behind the pointer
  auto trail = place(s);
  frameAt(0, 0);
  for (int i = 0; i < 8; ++i) frameAt(500, 0);
  // Confirms the premise: at 1/30 of the gap per frame, the head is still about 381 pixels short
  // after eight frames. The pointer has been still long enough to rest, so distance alone prevents
  // the fade.
  ASSERT_GT(500 - trail->pieces().back()->x(), 10);
  for (const auto& p : trail->pieces()) EXPECT_EQ(p->alpha(), 1);
}

TEST_F(MouseTrailTest, FadeAndShrinkCanEachBeSwitchedOff) {
  TrailSettings s;
  s.fade = false;
  auto no_fade = place(s);
  // place() copies the settings, so changing s does not touch the first trail. Fade goes back on
  // so that each trail lacks a single effect.
  s.fade = true;
  s.scale = false;
  auto no_shrink = place(s);
  for (int k = 1; k <= 6; ++k) frameAt(20.0 * k, 100);
  for (int i = 0; i < 10; ++i) frameAt(120, 100);
  for (const auto& p : no_fade->pieces()) {
    EXPECT_EQ(p->alpha(), 1);
    EXPECT_LT(p->scaleX(), 1);
  }
  for (const auto& p : no_shrink->pieces()) {
    EXPECT_LT(p->alpha(), 1);
    EXPECT_EQ(p->scaleX(), 1);
  }
}

TEST_F(MouseTrailTest, ThreeClassesForFivePiecesGiveFirstSecondThirdThirdThird) {
  TrailSettings s;
  // The spaces, tabs and line breaks around the names must be trimmed, or the library lookup would
  // fail.
  s.class_name = " tests.trail::Star ,\n\ttests.trail::Heart,tests.trail::Dot \n";
  auto trail = place(s);
  stage->tick();
  EXPECT_EQ(trail->classNames(), (std::vector<std::string>{"tests.trail::Star", "tests.trail::Heart", "tests.trail::Dot"}));
  // Once the list runs out, its last class serves the remaining pieces.
  const std::vector<const runtime::Class*> expected = {&starPiece(), &heartPiece(), &dotPiece(), &dotPiece(), &dotPiece()};
  ASSERT_EQ(trail->pieces().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& p = trail->pieces()[i];
    EXPECT_EQ(&p->getClass(), expected[i]) << "piece " << i;
    EXPECT_EQ(trail->getChildIndex(p.get()), static_cast<int>(i)) << "each piece above the one before";
    auto clip = std::dynamic_pointer_cast<runtime::Clip>(p);
    EXPECT_FALSE(clip->mouseEnabled());
    EXPECT_FALSE(clip->mouseChildren());
  }
  EXPECT_EQ(trail->numChildren(), 5) << "the templates are not shown";
}

TEST_F(MouseTrailTest, ShuffledClassesAreDrawnFromTheSeededRandomSource) {
  TrailSettings s;
  s.class_name = "tests.trail::Star,tests.trail::Heart,tests.trail::Dot";
  s.pieces = 12;
  s.shuffle = true;
  auto classesOfARun = [&] {
    // Classes are drawn during the creating tick, so the seed has to be set before it, and again
    // for each run.
    runtime::Random::seed(99);
    auto trail = place(s);
    stage->tick();
    std::vector<const runtime::Class*> classes;
    for (const auto& p : trail->pieces()) classes.push_back(&p->getClass());
    stage->removeChild(trail);
    return classes;
  };
  auto first = classesOfARun();
  EXPECT_EQ(classesOfARun(), first);
  std::set<const runtime::Class*> distinct(first.begin(), first.end());
  EXPECT_GT(distinct.size(), 1u) << "twelve draws that all gave one class";
}

TEST_F(MouseTrailTest, AnEmptyClassNameWarnsThenFailsForTheEmptyNameAndMakesNoTrail) {
  TrailSettings s;
  s.class_name = "";
  auto trail = place(s);
  // Two frames pass but the messages appear once, so a failed creation is not tried again on the
  // next tick.
  frameAt(10, 10);
  frameAt(50, 10);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Warning: MouseAnim: The \"Class names\" field of this element was not initialized, did you "
                         "forgot to set it's component definition?",
                         "Error: MouseAnim: The name \"\" was not found as a class to none of the elements in the Library"}));
  EXPECT_TRUE(trail->pieces().empty());
  EXPECT_EQ(trail->numChildren(), 0);
  EXPECT_FALSE(trail->following());
}

TEST_F(MouseTrailTest, ANameThatIsNoLibraryClassStopsTheCreation) {
  TrailSettings s;
  // The first name is valid, yet no piece of it may remain when a later name fails.
  s.class_name = "tests.trail::Star, tests.trail::Comet";
  auto trail = place(s);
  stage->tick();
  EXPECT_EQ(lines(), (std::vector<std::string>{"Error: MouseAnim: The name \"tests.trail::Comet\" was not found as a "
                                               "class to none of the elements in the Library"}));
  EXPECT_TRUE(trail->pieces().empty());
}

TEST_F(MouseTrailTest, DisableTakesThePiecesAwayAndEnableMakesANewSet) {
  auto trail = place(TrailSettings{});
  for (int k = 1; k <= 6; ++k) frameAt(20.0 * k, 100);
  // Holding the old piece keeps it alive, so its address cannot be reused and the comparison after
  // enable() is meaningful.
  auto old_head = trail->pieces().back();
  trail->disable();
  EXPECT_FALSE(trail->following());
  EXPECT_TRUE(trail->pieces().empty());
  EXPECT_TRUE(trail->positions().empty());
  EXPECT_EQ(old_head->parent(), nullptr);
  frameAt(300, 100);

  trail->enable();
  // No tick is needed: enable() builds the pieces at once and fills the positions with the
  // pointer's current place, which changed while the trail was off.
  ASSERT_EQ(trail->pieces().size(), 5u);
  EXPECT_NE(trail->pieces().back(), old_head);
  EXPECT_EQ(trail->positions().size(), 5u);
  EXPECT_EQ(trail->positions().front(), (runtime::Point{300, 100}));
  frameAt(320, 100);
  EXPECT_EQ(at(*trail->pieces().back()), (runtime::Point{320, 100}));
}

TEST_F(MouseTrailTest, EditorSetParametersReachTheTrail) {
  auto trail = runtime::make<MouseTrail>();
  for (const auto& [name, value] : std::vector<std::pair<std::string, runtime::Value>>{
           {"class_name", runtime::Value(std::string("tests.trail::Dot"))},
           {"clones_number", 7},
           {"delay", 2},
           {"_speed", 3},
           {"_fade", false},
           {"_scale", false},
           {"_shuffle", true}}) {
    const auto* setter = MouseTrail::classInfo().findParameter(name);
    // Stops the test before a null setter would be called in the next statement.
    ASSERT_NE(setter, nullptr) << name;
    (*setter)(*trail, value);
  }
  EXPECT_EQ(trail->class_name, "tests.trail::Dot");
  EXPECT_EQ(trail->clones_number, 7);
  EXPECT_EQ(trail->delay, 2);
  EXPECT_EQ(trail->_speed, 3);
  EXPECT_FALSE(trail->_fade);
  EXPECT_FALSE(trail->_scale);
  EXPECT_TRUE(trail->_shuffle);
}

}  // namespace
}  // namespace particles
