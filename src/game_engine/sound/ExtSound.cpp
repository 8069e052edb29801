#include "game_engine/sound/ExtSound.h"

#include <cmath>

#include "game_engine/sound/SoundOutput.h"

namespace game_engine::sound {

RT_REGISTER(ExtSound, "game_engine.sound")

ExtSound::ExtSound(LibrarySoundPtr sound) : sound_(std::move(sound)) {}

ExtSound::~ExtSound() {
  // At exit the services (and their mixer) may already be gone: then nothing plays any more.
  if (auto mixer = channelMixer()) mixer->stop(channel_);
}

std::shared_ptr<runtime::sound::Mixer> ExtSound::channelMixer() const { return channel_ ? mixer_.lock() : nullptr; }

bool ExtSound::isValidVolume(const runtime::Value& v) {
  return v.isNumber() && v.toNumber() >= 0 && v.toNumber() <= 1;
}

void ExtSound::setVolume(double v) {
  if (std::isnan(v) || v < 0 || v > 1) return;
  // Every setting to 0 takes the volume just before as the one to go back to, 0 included;
  // `setMute` leaves a muted sound alone, so muting twice through it keeps the volume.
  if (v == 0) volume_before_mute_ = volume_;
  volume_ = v;
  if (auto mixer = channelMixer()) mixer->setVolume(channel_, volume_);
}

void ExtSound::setLoop(bool v) {
  loop_ = v;
  // The mixer loops the current playing itself; one no longer looping ends at its next end.
  if (auto mixer = channelMixer()) mixer->setLooping(channel_, loop_);
}

void ExtSound::setMute(bool v) {
  if (v == mute()) return;
  setVolume(v ? 0.0 : volume_before_mute_);
}

void ExtSound::play(const std::optional<Properties>& properties) {
  bool may_overlap = overlap_;
  if (properties && properties->overlap.isBool()) may_overlap = properties->overlap.asBool();
  if (playing_ && !may_overlap && !loop_restart_) stop();
  if (properties) rememberAndSet(*properties);
  start();
  playing_ = true;
  paused_ = false;
}

void ExtSound::rememberAndSet(const Properties& p) {
  replaced_volume_.reset();
  replaced_loop_.reset();
  replaced_overlap_.reset();
  if (isValidVolume(p.volume)) {
    replaced_volume_ = volume_;
    setVolume(p.volume.toNumber());
  }
  if (p.loop.isBool()) {
    replaced_loop_ = loop_;
    setLoop(p.loop.asBool());
  }
  if (p.overlap.isBool()) {
    replaced_overlap_ = overlap_;
    overlap_ = p.overlap.asBool();
  }
}

void ExtSound::start() {
  auto previous = channelMixer();
  // At the end of a pass the mixer has already gone on from the start: nothing to restart.
  if (loop_restart_ && previous && previous->isPlaying(channel_)) return;
  // An earlier playing that overlaps this one plays out its pass and ends.
  if (previous) previous->setLooping(channel_, false);
  std::weak_ptr<ExtSound> weak = self<ExtSound>();
  auto data = sound_ ? sound_->data() : nullptr;
  // The end notice carries its own playing: with overlap, only the newest one counts.
  auto channel = std::make_shared<runtime::sound::Mixer::ChannelId>(0);
  auto mixer = SoundOutput::currentMixer();
  mixer_ = mixer;
  using Repeat = runtime::sound::Mixer::Repeat;
  *channel = mixer->play(
      data, position_, volume_,
      [weak, channel] {
        if (auto s = weak.lock()) s->onPlayingEnded(*channel);
      },
      loop_ ? Repeat::Loop : Repeat::Once);
  channel_ = *channel;
  played_before_ = true;
}

void ExtSound::onPlayingEnded(runtime::sound::Mixer::ChannelId channel) {
  if (channel != channel_) return;
  if (loop_) {
    position_ = 0;
    loop_restart_ = true;
    play();
    loop_restart_ = false;
  } else {
    stop();
  }
}

void ExtSound::stop() {
  if (!played_before_) return;
  if (auto mixer = channelMixer()) mixer->stop(channel_);
  position_ = 0;
  playing_ = false;
  paused_ = false;
  restoreReplaced();
}

void ExtSound::restoreReplaced() {
  // The stored values stay stored: a later stop brings them back again.
  if (replaced_volume_) setVolume(*replaced_volume_);
  if (replaced_loop_) setLoop(*replaced_loop_);
  if (replaced_overlap_) overlap_ = *replaced_overlap_;
}

void ExtSound::pause() {
  if (!played_before_) return;
  // A playing already stopped (a second pause) keeps the position taken the first time.
  if (auto mixer = channelMixer()) {
    if (mixer->isPlaying(channel_)) position_ = mixer->positionMs(channel_);
    mixer->stop(channel_);
  }
  paused_ = true;
  playing_ = false;
}

}  // namespace game_engine::sound
