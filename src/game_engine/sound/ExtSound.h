#pragma once

#include <optional>

#include "game_engine/sound/LibrarySound.h"
#include "runtime/core/Value.h"
#include "runtime/sound/Mixer.h"

namespace game_engine::sound {

// One registered sound: plays a library sound with a volume, looping, overlap, pause and
// resume. The properties given to one play are undone when that play ends (or is stopped).
// Muting is a volume of 0: what plays goes on silently.
class ExtSound : public runtime::Object {
  RT_OBJECT(ExtSound, runtime::Object)

  // The properties of one play; each is taken only when valid (volume a number from 0 to 1,
  // loop and overlap booleans), anything else (undefined included) is skipped.
  struct Properties {
    runtime::Value volume;
    runtime::Value loop;
    runtime::Value overlap;
  };

  explicit ExtSound(LibrarySoundPtr sound);
  ~ExtSound() override;

  void play(const std::optional<Properties>& properties = std::nullopt);
  void pause();
  void stop();

  bool loop() const { return loop_; }
  // Applied at once to the current playing: the mixer loops it without a gap.
  void setLoop(bool v);
  bool overlap() const { return overlap_; }
  void setOverlap(bool v) { overlap_ = v; }
  double volume() const { return volume_; }
  // Only numbers from 0 to 1; applied at once to the current playing.
  void setVolume(double v);
  bool mute() const { return volume_ == 0; }
  void setMute(bool v);
  bool playing() const { return playing_; }
  bool paused() const { return paused_; }
  // Where the next play starts, in milliseconds.
  double position() const { return position_; }
  const LibrarySoundPtr& sound() const { return sound_; }
  runtime::sound::Mixer::ChannelId currentPlaying() const { return channel_; }

  static bool isValidVolume(const runtime::Value& v);

 private:
  void start();
  void onPlayingEnded(runtime::sound::Mixer::ChannelId channel);
  void rememberAndSet(const Properties& properties);
  void restoreReplaced();
  // The mixer that plays the current channel, while it exists.
  std::shared_ptr<runtime::sound::Mixer> channelMixer() const;

  LibrarySoundPtr sound_;
  double position_ = 0;
  runtime::sound::Mixer::ChannelId channel_ = 0;
  // Channel numbers belong to one mixer: installed services with a new mixer must not get its stops.
  std::weak_ptr<runtime::sound::Mixer> mixer_;
  bool played_before_ = false;
  bool loop_ = false;
  double volume_ = 1;
  double volume_before_mute_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  bool overlap_ = false;
  bool loop_restart_ = false;
  // The values that the last play with properties replaced.
  std::optional<double> replaced_volume_;
  std::optional<bool> replaced_loop_;
  std::optional<bool> replaced_overlap_;
};

using ExtSoundPtr = std::shared_ptr<ExtSound>;

}  // namespace game_engine::sound
