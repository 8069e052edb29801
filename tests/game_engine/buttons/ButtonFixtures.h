#pragma once

#include <memory>
#include <string>

#include "game_engine/buttons/BaseButton.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/entity/ZonedEntity.h"
#include "runtime/display/Stage.h"

namespace game_engine::testing {

// A three-frame movie button painted as a 100 x 50 rectangle from its origin.
class TestMovieButton : public buttons::MovieButton {
  RT_OBJECT(TestMovieButton, buttons::MovieButton)
  TestMovieButton();
  void construct() override;
};

// A plain button painted the same way.
class TestBaseButton : public buttons::BaseButton {
  RT_OBJECT(TestBaseButton, buttons::BaseButton)
  void construct() override;
};

// A zoned entity naming its zone.
class TestZone : public entity::ZonedEntity {
  RT_OBJECT(TestZone, entity::ZonedEntity)
  void setZone(const std::string& zone) { game_zone = zone; }
};

// A painted clip that is no button.
runtime::ClipPtr paintedClip(const std::string& name, double w = 100, double h = 50);
// A timeline of `frames` empty frames.
std::shared_ptr<const runtime::Timeline> emptyFrames(int frames);

// Registers silent "Click" and "Hover" effects (and forgets every other sound).
void registerButtonSounds();

}  // namespace game_engine::testing
