/*
 * Turns clicks on a neighbouring surface into bursts. Creation finds the surface, builds the
 * particles from the class of the model child and then starts listening. A click launches the
 * whole set from the pointer, and a frame listener steps it until the done count reaches the
 * number of particles. A burst during a running one relaunches the same particles and restarts the
 * count.
 */
#include "particles/ParticleEmitter.h"

#include "particles/PointerInput.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/platform/Random.h"

namespace particles {

RT_REGISTER(ParticleEmitter, "particles")

void ParticleEmitter::describe(runtime::ClassBuilder<ParticleEmitter>& b) {
  b.field("particleNumber", &ParticleEmitter::particleNumber);
  b.field("particleName", &ParticleEmitter::particleName);
}

void ParticleEmitter::create() {
  Entity::create();
  // The surface stays null when there is no parent or no clip of that name, and enable() then does
  // nothing.
  if (auto* holder = parent()) _surface = std::dynamic_pointer_cast<runtime::Clip>(holder->getChildByName(CLICK_SURFACE));
  PointerInput::off(*this);
  makeParticles();
  enable();
}

void ParticleEmitter::makeParticles() {
  _particles.clear();
  auto model = getChildByName(particleName);
  if (!model) return;
  for (int32_t i = 0; i < particleNumber; ++i) {
    auto particle = std::dynamic_pointer_cast<Particle>(model->getClass().create());
    if (!particle) return;  // the model is no particle: nothing to throw
    PointerInput::off(*particle);
    addChild(particle);
    _particles.push_back(particle);
  }
}

void ParticleEmitter::enable() {
  if (_enabled || !_surface) return;
  _enabled = true;
  listenWhileVisible(_surface, runtime::MouseEvent::CLICK, runtime::fn(this, &ParticleEmitter::onSurfaceClick));
}

void ParticleEmitter::disable() {
  if (!_enabled) return;
  _enabled = false;
  stopListening(_surface, runtime::MouseEvent::CLICK, runtime::fn(this, &ParticleEmitter::onSurfaceClick));
}

void ParticleEmitter::onSurfaceClick() { burst(); }

void ParticleEmitter::burst() {
  runtime::Point from = PointerInput::pointerIn(*this);
  for (const auto& particle : _particles) {
    // The difference of two draws centres the sideways speed on 0, within 3 either way; 0.75, 0.25
    // and 0.5 give a speed of (1.5, -3), upwards being negative.
    double r1 = runtime::Random::next(), r2 = runtime::Random::next(), r3 = runtime::Random::next();
    particle->lunch(from, {(r1 - r2) * SIDE_SPEED, -r3 * UP_SPEED}, GRAVITY, FRICTION);
  }
  _done_count = 0;
  // A burst still in flight already has its frame listener; a second one must not be added.
  if (!_stepping) {
    _stepping = true;
    listenWhileVisible(this, runtime::Event::ENTER_FRAME, runtime::fn(this, &ParticleEmitter::step));
  }
}

void ParticleEmitter::step() {
  // Checked before moving, so an emitter without particles stops on its first step.
  if (_done_count >= static_cast<int64_t>(_particles.size())) {
    stopStepping();
    return;
  }
  // A particle that stays done counts again on every step, as the burst has always counted.
  for (const auto& particle : _particles) {
    particle->move();
    if (particle->done()) ++_done_count;
  }
}

void ParticleEmitter::stopStepping() {
  _stepping = false;
  stopListening(this, runtime::Event::ENTER_FRAME, runtime::fn(this, &ParticleEmitter::step));
}

}  // namespace particles
