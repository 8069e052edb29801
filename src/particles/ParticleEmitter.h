#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Entity.h"
#include "particles/Particle.h"

namespace particles {

// Throws a burst of particles from the pointer whenever the player clicks the surface named
// "glitzMask" beside the emitter. The particles are made once, from the model particle among
// the emitter's children, and relaunched by every burst.
class ParticleEmitter : public game_engine::entity::Entity {
  RT_OBJECT(ParticleEmitter, game_engine::entity::Entity)

  static inline const std::string CLICK_SURFACE = "glitzMask";
  static constexpr int32_t GRAVITY = 1;
  static constexpr double FRICTION = 0.95;
  static constexpr double SIDE_SPEED = 3;
  static constexpr double UP_SPEED = 6;

  static void describe(runtime::ClassBuilder<ParticleEmitter>& b);

  // Editor-set: how many particles a burst throws, and the instance name of the model.
  int32_t particleNumber = 0;
  std::string particleName;

  void enable();
  void disable();
  // A burst from the pointer's position.
  void burst();

  const std::vector<std::shared_ptr<Particle>>& particles() const { return _particles; }
  int64_t doneCount() const { return _done_count; }
  bool stepping() const { return _stepping; }
  const runtime::Clip* clickSurface() const { return _surface.get(); }

 protected:
  void create() override;

 private:
  void makeParticles();
  void onSurfaceClick();
  void step();
  void stopStepping();

  runtime::ClipPtr _surface;
  std::vector<std::shared_ptr<Particle>> _particles;
  int64_t _done_count = 0;
  bool _stepping = false;
  bool _enabled = false;
};

}  // namespace particles
