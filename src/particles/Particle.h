#pragma once

#include <cstdint>

#include "game_engine/entity/Entity.h"
#include "runtime/geom/Point.h"
#include "runtime/tween/Tweener.h"

namespace particles {

// One particle of a burst: thrown from a point with a speed, pulled down by gravity, slowed
// sideways by friction, and faded out once it has fallen far enough below its launch point.
class Particle : public game_engine::entity::Entity {
  RT_OBJECT(Particle, game_engine::entity::Entity)

  static constexpr double FALL_DISTANCE = 40;
  static constexpr double FADE_SECONDS = 0.5;

  // Launches from `position` (the parent's coordinates) with `speed` in pixels per step.
  void lunch(runtime::Point position, runtime::Point speed, int32_t gravity, double friction);
  // One step of flight.
  void move();
  // Whether the fade has ended since the last launch.
  bool done() const { return _done; }

  const runtime::Point& speed() const { return _speed; }
  const runtime::Point& launchPosition() const { return _launch; }
  bool fading() const { return _fade != 0; }

 private:
  void startFade();

  runtime::Point _launch;
  runtime::Point _speed;
  int32_t _gravity = 0;
  double _friction = 1;
  runtime::tween::Tweener::Id _fade = 0;
  bool _done = false;
};

}  // namespace particles
