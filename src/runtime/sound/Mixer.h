#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/sound/SoundData.h"

namespace runtime::sound {

// Mixes the playings of decoded sounds into one stereo float stream at SoundData::kRate.
// Each sound plays from its own rate and channel count: a mono sound is spread to both channels
// and another rate is resampled as it is mixed (4-point Catmull-Rom: barely dearer than linear
// and far cleaner on the 22 kHz sounds, whose upsampling images linear lets through; a sound
// at the output rate is copied sample for sample).
//
// Two threads meet here. The frame thread starts, stops and re-tunes playings and hears their
// ends; the render side (an audio device callback calling mix(), or the frame thread itself
// through advance() on the virtual clock) moves them on. A new playing is handed over through
// a short list guarded by a mutex that the render side only tries to take, so the audio thread
// never waits and never decodes; volume, position and the stop request are atomics. A playing
// is freed on the frame thread only, after the render side has let go of it.
//
// End notices are queued and delivered by deliverEnded(), which the frame loop calls once per
// tick; a stopped playing gives no end notice. A playing at volume 0 still runs (muting is the
// caller's business).
class Mixer {
 public:
  using ChannelId = std::uint64_t;  // 0 is never a playing
  using EndHandler = std::function<void()>;
  // Virtual: time passes only through advance(). Device: an audio device calls mix() in real
  // time and advance() does nothing.
  enum class Clocking { Virtual, Device };

  // Positions are in the sound's own frames, 32.32 fixed point, so steps of other rates add up
  // without drift and a same-rate sound stays on whole frames.
  using Position = std::uint64_t;
  static constexpr int kFractionBits = 32;

  // Playings the render side takes on at once; more wait in the hand-over list for a later block.
  static constexpr std::size_t kMostActive = 128;

  explicit Mixer(Clocking clocking = Clocking::Virtual);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  Clocking clocking() const { return clocking_; }

  // Starts a playing at startMs (clamped to the sound; at or past its end it ends at once) with
  // volume clamped to 0..1. onEnded runs from deliverEnded() when the playing reaches its end.
  ChannelId play(SoundDataPtr sound, double startMs = 0, double volume = 1, EndHandler onEnded = {});
  // Takes effect at the next block the render side mixes. NaN is ignored, others clamped to 0..1.
  void setVolume(ChannelId id, double volume);
  double volume(ChannelId id) const;
  // Ends the playing without an end notice. Unknown or finished ids are ignored.
  void stop(ChannelId id);
  void stopAll();
  // Started, not stopped and not at its end yet.
  bool isPlaying(ChannelId id) const;
  // Milliseconds into the sound; 0 for an unknown id.
  double positionMs(ChannelId id) const;
  // Playings not yet handed back by deliverEnded() (stopped or ended ones still count until then).
  std::size_t trackedCount() const { return playings_.size(); }

  // Frame thread: runs the end notices queued since the last call, in the order the playings started.
  void deliverEnded();

  // Render side: adds every playing into `out` (frames x 2 floats, overwritten) and moves them on.
  void mix(float* out, std::size_t frames);
  // Virtual clock: moves every playing on by `ms` of sound time (no output).
  void advance(double ms);

 private:
  struct Playing {
    ChannelId id = 0;
    SoundDataPtr sound;
    Position step = Position{1} << kFractionBits;  // source frames per output frame
    Position end = 0;                              // the sound's length
    std::atomic<Position> position{0};
    std::atomic<float> volume{1.0f};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> released{false};  // the render side holds it no longer
    EndHandler onEnded;                 // frame thread only
  };
  using PlayingPtr = std::shared_ptr<Playing>;

  Playing* find(ChannelId id) const;
  void takeHandedOver();
  void render(float* out, std::size_t frames);
  static bool renderOne(Playing& p, float* out, std::size_t frames);
  static std::size_t outputFramesLeft(const Playing& p, Position pos);

  const Clocking clocking_;
  ChannelId nextId_ = 1;
  std::map<ChannelId, PlayingPtr> playings_;  // frame thread

  std::mutex handOverMutex_;
  std::vector<PlayingPtr> handOver_;  // frame thread -> render side

  std::vector<PlayingPtr> active_;  // render side; its room is reserved up front, so it never allocates
  double virtualMs_ = 0;            // virtual clock, render side
  std::uint64_t virtualFrames_ = 0;
};

}  // namespace runtime::sound
