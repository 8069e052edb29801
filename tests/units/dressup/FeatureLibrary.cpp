/*
 * Loads the feature library once and gives each test a running dress-up unit with helpers for
 * pointer input. The open method puts a game symbol on a new stage and ticks it until the unit has
 * its controllers; the lookups and pointer helpers then work on that stage, game and unit. They
 * depend on open having succeeded, because they use those members directly.
 */
#include "units/dressup/FeatureLibrary.h"

#include "runtime/art/svg/SvgArtSource.h"
#include "runtime/native/render/CairoRenderer.h"

namespace dressup_tests {

const runtime::ContentLibrary& FeatureLibraryTest::library() {
  // A function-local static is loaded on the first call only, so later tests share it and load
  // errors are reported in the test that came first.
  static std::shared_ptr<runtime::ContentLibrary> lib = [] {
    runtime::SvgArtSource art;
    runtime::ContentErrors errors;
    auto loaded = runtime::ContentLibrary::load(std::string(TEST_FIXTURES_DIR) + "/content/dressup_features", &art, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.what();
    return loaded;
  }();
  return *lib;
}

void FeatureLibraryTest::open(const std::string& game_symbol) {
  const runtime::Class* symbol = library().symbolClass(game_symbol);
  ASSERT_NE(symbol, nullptr) << game_symbol;
  // Colour buttons are read by drawing them.
  runtime::CairoRenderer::installBitmapDrawer();
  stage = runtime::Stage::create();
  game = runtime::make<game_engine::testing::TestGame>(symbol->timeline());
  stage->addChild(game);
  unit = std::dynamic_pointer_cast<units::dressup::ConfiguredDressup>(game->getChildByName("dressup"));
  ASSERT_NE(unit, nullptr);
  // The controllers are checked only after this tick, because the unit builds them during it.
  ticks(1);
  ASSERT_NE(unit->bodyController(), nullptr);
  ASSERT_NE(unit->buttonsController(), nullptr);
}

// Gives null when the holder has no such child now, or when the child is not a dress-up button.
std::shared_ptr<units::dressup::util::DressupButton> FeatureLibraryTest::button(const std::string& name) const {
  return std::dynamic_pointer_cast<units::dressup::util::DressupButton>(
      buttonsCtrl().holder()->getChildByName(name));
}

runtime::ClipPtr FeatureLibraryTest::element(const std::string& name) const {
  return std::dynamic_pointer_cast<runtime::Clip>(unit->character()->getChildByName(name));
}

runtime::DisplayObjectPtr FeatureLibraryTest::unitChild(const std::string& name) const {
  return unit->getChildByName(name);
}

// Bounds are taken in stage coordinates, as the pointer calls expect: x = 20 with width 60 gives
// 50.
runtime::Point FeatureLibraryTest::centreOf(const runtime::DisplayObject& node) const {
  runtime::Rectangle r = node.getBounds(stage.get());
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The move comes first because pointerDown takes no position and acts where the pointer was left.
void FeatureLibraryTest::press(runtime::Point p) {
  stage->pointerMove(p.x, p.y);
  stage->pointerDown();
}

void FeatureLibraryTest::drag(runtime::Point from, runtime::Point to) {
  press(from);
  ticks(1);
  // Four equal steps with a tick after each let the drag be followed; from x = 0 to 100 the
  // pointer visits 25, 50, 75 and exactly 100.
  for (int step = 1; step <= 4; ++step) {
    stage->pointerMove(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
    ticks(1);
  }
  stage->pointerUp();
  // The return lasts at most a second at 1200 units per second on this stage.
  ticks(40);
}

void FeatureLibraryTest::ticks(int n) {
  for (int i = 0; i < n; ++i) stage->tick();
}

}  // namespace dressup_tests
