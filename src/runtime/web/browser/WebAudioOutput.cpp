/*
 * Connects the page's audio pulls to the mixer: opening records the output for the current player
 * and starts the page's audio, and each pull mixes the requested frames into one reused buffer.
 */
#include "runtime/web/browser/WebAudioOutput.h"

#include <emscripten/emscripten.h>

#include "runtime/sound/SoundData.h"
#include "runtime/web/browser/PageCalls.h"
#include "runtime/core/Player.h"

namespace runtime::web {

namespace {
struct OpenedOutput {
  // Weak, so the page callback does not keep the output alive; once its owners let go,
  // dressup_on_audio answers null.
  std::weak_ptr<WebAudioOutput> output;
};
std::weak_ptr<WebAudioOutput>& opened() { return Player::current().attached<OpenedOutput>().output; }
}  // namespace

std::shared_ptr<WebAudioOutput> WebAudioOutput::open(std::shared_ptr<sound::Mixer> mixer) {
  std::shared_ptr<WebAudioOutput> output(new WebAudioOutput(std::move(mixer)));
  opened() = output;
  dressup_page_start_audio(sound::SoundData::kRate, sound::SoundData::kChannels);
  return output;
}

float* WebAudioOutput::pull(int frames) {
  buffer_.assign(static_cast<size_t>(frames) * sound::SoundData::kChannels, 0.0f);
  mixer_->mix(buffer_.data(), static_cast<size_t>(frames));
  return buffer_.data();
}

}  // namespace runtime::web

extern "C" EMSCRIPTEN_KEEPALIVE float* dressup_on_audio(int frames) {
  auto output = runtime::web::opened().lock();
  return output ? output->pull(frames) : nullptr;
}
