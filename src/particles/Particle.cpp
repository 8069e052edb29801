/*
 * Flies one particle step by step: a launch resets position, opacity and state, each move shifts
 * it by the current speed before changing that speed, and the end of the fade raises the flag that
 * done() reports.
 */
#include "particles/Particle.h"

#include "runtime/services/Services.h"

namespace particles {

RT_REGISTER(Particle, "particles")

namespace {

runtime::tween::Tweener* tweens() { return runtime::services::Services::current().tweens.get(); }

}  // namespace

void Particle::lunch(runtime::Point position, runtime::Point speed, int32_t gravity, double friction) {
  _launch = position;
  _speed = speed;
  _gravity = gravity;
  _friction = friction;
  _done = false;
  setPosition(position.x, position.y);
  setAlpha(1);
  // A fade still running from the previous flight would go on changing the alpha just restored and
  // could mark the new flight done.
  if (_fade != 0) {
    if (auto* facility = tweens()) facility->cancel(_fade);
    _fade = 0;
  }
}

void Particle::move() {
  setPosition(x() + _speed.x, y() + _speed.y);
  _speed.y += _gravity;
  _speed.x *= _friction;
  // The id stays set after the fade ends, so a flight fades once; launched at y 100, it starts
  // fading past 140.
  if (y() > _launch.y + FALL_DISTANCE && _fade == 0) startFade();
}

void Particle::startFade() {
  auto* facility = tweens();
  if (!facility) {
    _done = true;
    return;
  }
  // A weak pointer, so the callback does not keep the particle alive.
  std::weak_ptr<Particle> weak = self<Particle>();
  runtime::tween::TweenOptions options;
  options.duration = FADE_SECONDS;
  options.easing = runtime::tween::Easing::QuadOut;
  options.onComplete = [weak] {
    if (auto particle = weak.lock()) particle->_done = true;
  };
  _fade = facility->to(shared_from_this(), {{"alpha", 0}}, std::move(options));
}

}  // namespace particles
