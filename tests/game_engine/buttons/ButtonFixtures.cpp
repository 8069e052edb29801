/*
 * Builds the painted buttons, clips and sounds that the button tests share. Both buttons add their
 * rectangle in construct(), after the base class has run its own. registerButtonSounds() replaces
 * the contents of the one shared SoundManager, so a test calls it before it looks a sound up.
 */
#include "game_engine/buttons/ButtonFixtures.h"

#include "game_engine/sound/SoundManager.h"
#include "game_engine/sound/SoundTestSupport.h"
#include "runtime/display/Shape.h"
#include "runtime/timeline/Timeline.h"

namespace game_engine::testing {

RT_REGISTER(TestMovieButton, "tests.buttons")
RT_REGISTER(TestBaseButton, "tests.buttons")
RT_REGISTER(TestZone, "tests.buttons")

namespace {

runtime::DisplayObjectPtr paint(double w, double h) {
  return runtime::make<runtime::Shape>(
      std::make_shared<runtime::RectGraphic>(runtime::Rectangle{0, 0, w, h}, 0x3366CC));
}

}  // namespace

std::shared_ptr<const runtime::Timeline> emptyFrames(int frames) { return runtime::TimelineBuilder(frames).build(); }

// The tests expect frame 1 for normal, 2 for hovered and 3 for pressed, so fewer frames would
// break them.
TestMovieButton::TestMovieButton() { setTimeline(emptyFrames(3)); }

void TestMovieButton::construct() {
  buttons::MovieButton::construct();
  addChild(paint(100, 50));
}

void TestBaseButton::construct() {
  buttons::BaseButton::construct();
  addChild(paint(100, 50));
}

runtime::ClipPtr paintedClip(const std::string& name, double w, double h) {
  auto clip = runtime::make<runtime::Clip>();
  clip->setName(name);
  clip->addChild(paint(w, h));
  return clip;
}

void registerButtonSounds() {
  auto& manager = sound::SoundManager::singleton();
  manager.clear();
  // SmartButtonTest expects this 0.2 back after unmuting; change both together.
  manager.addSound(sound::testing::librarySound("Click", 300), 0.2);
  manager.addSound(sound::testing::librarySound("Hover", 300));
}

}  // namespace game_engine::testing
