#include "game_engine/sound/SoundOutput.h"

#include "runtime/display/Stage.h"

namespace game_engine::sound {

namespace {

std::shared_ptr<runtime::sound::Mixer>& installed() {
  static std::shared_ptr<runtime::sound::Mixer> mixer =
      std::make_shared<runtime::sound::Mixer>(runtime::sound::Mixer::Clocking::Virtual);
  return mixer;
}

}  // namespace

runtime::sound::Mixer& SoundOutput::mixer() { return *installed(); }

void SoundOutput::install(std::shared_ptr<runtime::sound::Mixer> mixer) {
  if (mixer) installed() = std::move(mixer);
}

void SoundOutput::attachTo(runtime::Stage& stage) {
  runtime::Stage* s = &stage;
  stage.addTickWork(runtime::Stage::TickPhase::Services, [s] {
    runtime::sound::Mixer& m = mixer();
    if (m.clocking() == runtime::sound::Mixer::Clocking::Virtual) m.advance(1000.0 / s->frameRate());
    m.deliverEnded();
  });
}

}  // namespace game_engine::sound
