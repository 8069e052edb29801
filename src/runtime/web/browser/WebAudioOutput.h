#pragma once

#include <memory>
#include <vector>

#include "runtime/sound/Mixer.h"

namespace runtime::web {

// The mixer's sound through Web Audio: the page pulls mixed frames from here as its audio
// node needs them. The page opens the audio context on the first tap or key (browsers allow
// no sound before one) and suspends it while the tab is hidden.
class WebAudioOutput {
 public:
  static std::shared_ptr<WebAudioOutput> open(std::shared_ptr<sound::Mixer> mixer);
  // Interleaved frames for the page, in a buffer that lives until the next call.
  float* pull(int frames);

 private:
  explicit WebAudioOutput(std::shared_ptr<sound::Mixer> mixer) : mixer_(std::move(mixer)) {}
  std::shared_ptr<sound::Mixer> mixer_;
  std::vector<float> buffer_;
};

}  // namespace runtime::web
