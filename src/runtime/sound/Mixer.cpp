#include "runtime/sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace runtime::sound {

namespace {

constexpr Mixer::Position kOne = Mixer::Position{1} << Mixer::kFractionBits;

double outputFramesPerMs() { return SoundData::kRate / 1000.0; }

float clampVolume(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Rounded up, so a sound of n output frames' length ends after exactly n frames (the position
// runs ahead by less than a frame in hours).
Mixer::Position stepFor(const SoundData& sound) {
  return static_cast<Mixer::Position>(
      std::ceil(std::ldexp(static_cast<double>(sound.rate()) / SoundData::kRate, Mixer::kFractionBits)));
}

}  // namespace

Mixer::Mixer(Clocking clocking) : clocking_(clocking) { active_.reserve(kMostActive); }

Mixer::~Mixer() {
  // The render side is gone by now (a device stops before its mixer dies): free everything here.
  active_.clear();
}

Mixer::ChannelId Mixer::play(SoundDataPtr sound, double startMs, double volume, EndHandler onEnded) {
  if (!sound) return 0;
  auto p = std::make_shared<Playing>();
  p->id = nextId_++;
  p->sound = std::move(sound);
  p->step = stepFor(*p->sound);
  p->end = static_cast<Position>(p->sound->frames()) << kFractionBits;
  double start = std::isfinite(startMs) ? std::clamp(startMs, 0.0, p->sound->lengthMs()) : 0.0;
  // On an output frame, as if it had played from 0: a same-rate sound starts on a whole frame.
  auto outputFrames = static_cast<Position>(std::llround(start * outputFramesPerMs()));
  p->position.store(std::min(outputFrames * p->step, p->end));
  p->volume.store(std::isnan(volume) ? 1.0f : clampVolume(volume));
  p->onEnded = std::move(onEnded);
  playings_[p->id] = p;
  {
    std::lock_guard<std::mutex> lock(handOverMutex_);
    handOver_.push_back(p);
  }
  return p->id;
}

Mixer::Playing* Mixer::find(ChannelId id) const {
  auto it = playings_.find(id);
  return it == playings_.end() ? nullptr : it->second.get();
}

void Mixer::setVolume(ChannelId id, double volume) {
  if (std::isnan(volume)) return;
  if (Playing* p = find(id)) p->volume.store(clampVolume(volume));
}

double Mixer::volume(ChannelId id) const {
  const Playing* p = find(id);
  return p ? p->volume.load() : 0.0;
}

void Mixer::stop(ChannelId id) {
  if (Playing* p = find(id)) p->stopRequested.store(true);
}

void Mixer::stopAll() {
  for (auto& [id, p] : playings_) p->stopRequested.store(true);
}

bool Mixer::isPlaying(ChannelId id) const {
  const Playing* p = find(id);
  return p && !p->stopRequested.load() && !p->finished.load();
}

double Mixer::positionMs(ChannelId id) const {
  const Playing* p = find(id);
  if (!p) return 0.0;
  return std::ldexp(static_cast<double>(p->position.load()), -kFractionBits) * 1000.0 / p->sound->rate();
}

void Mixer::deliverEnded() {
  std::vector<EndHandler> notices;
  for (auto it = playings_.begin(); it != playings_.end();) {
    Playing& p = *it->second;
    if (!p.released.load(std::memory_order_acquire)) {
      ++it;
      continue;
    }
    if (p.finished.load() && !p.stopRequested.load() && p.onEnded) notices.push_back(std::move(p.onEnded));
    it = playings_.erase(it);
  }
  // Handlers may start new playings (a loop replaying its sound): they run after the walk.
  for (auto& notice : notices) notice();
}

void Mixer::takeHandedOver() {
  // The audio thread must never wait: when the frame thread holds the list, pick it up next time.
  std::unique_lock<std::mutex> lock(handOverMutex_, std::try_to_lock);
  if (!lock.owns_lock() || handOver_.empty()) return;
  // Only into the reserved room: the audio thread must not allocate.
  std::size_t taken = std::min(handOver_.size(), active_.capacity() - active_.size());
  std::move(handOver_.begin(), handOver_.begin() + static_cast<std::ptrdiff_t>(taken), std::back_inserter(active_));
  handOver_.erase(handOver_.begin(), handOver_.begin() + static_cast<std::ptrdiff_t>(taken));
}

namespace {

// Adds `n` output frames of a same-rate sound from whole source frame `first`.
template <int Channels>
void addDirect(const std::int16_t* src, std::size_t first, std::size_t n, float volume, float* out) {
  const std::int16_t* s = src + first * Channels;
  for (std::size_t i = 0; i < n; ++i, s += Channels, out += 2) {
    out[0] += SoundData::toFloat(s[0]) * volume;
    out[1] += SoundData::toFloat(s[Channels - 1]) * volume;
  }
}

float catmullRom(float p0, float p1, float p2, float p3, float t) {
  return p1 + 0.5f * t * (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
}

// Adds `n` output frames read at fixed-point positions pos, pos + step, ... (all inside the
// sound); neighbours past either end repeat the edge frame.
template <int Channels>
void addResampled(const SoundData& sound, Mixer::Position pos, Mixer::Position step, std::size_t n, float volume,
                  float* out) {
  const std::int16_t* src = sound.data();
  const std::size_t last = sound.frames() - 1;
  auto at = [&](std::size_t frame, int channel) {
    return SoundData::toFloat(src[std::min(frame, last) * Channels + static_cast<std::size_t>(channel)]);
  };
  for (std::size_t i = 0; i < n; ++i, pos += step, out += 2) {
    const std::size_t f = static_cast<std::size_t>(pos >> Mixer::kFractionBits);
    const float t = static_cast<float>(std::ldexp(static_cast<double>(pos & (kOne - 1)), -Mixer::kFractionBits));
    const std::size_t before = f == 0 ? 0 : f - 1;
    float mixed[Channels];
    for (int c = 0; c < Channels; ++c) mixed[c] = catmullRom(at(before, c), at(f, c), at(f + 1, c), at(f + 2, c), t);
    out[0] += mixed[0] * volume;
    out[1] += mixed[Channels - 1] * volume;
  }
}

template <int Channels>
void addFrames(const SoundData& sound, Mixer::Position pos, Mixer::Position step, std::size_t n, float volume, float* out) {
  if (step == kOne && (pos & (kOne - 1)) == 0) addDirect<Channels>(sound.data(), static_cast<std::size_t>(pos >> Mixer::kFractionBits), n, volume, out);
  else addResampled<Channels>(sound, pos, step, n, volume, out);
}

}  // namespace

std::size_t Mixer::outputFramesLeft(const Playing& p, Position pos) {
  if (pos >= p.end) return 0;
  return static_cast<std::size_t>((p.end - pos + p.step - 1) / p.step);
}

bool Mixer::renderOne(Playing& p, float* out, std::size_t frames) {
  if (p.stopRequested.load()) return true;
  Position pos = p.position.load();
  std::size_t n = std::min(frames, outputFramesLeft(p, pos));
  if (out && n > 0) {
    const float v = p.volume.load();
    if (p.sound->channels() == 1) addFrames<1>(*p.sound, pos, p.step, n, v, out);
    else addFrames<2>(*p.sound, pos, p.step, n, v, out);
  }
  pos += static_cast<Position>(n) * p.step;
  p.position.store(pos);
  if (pos >= p.end) {
    p.finished.store(true);
    return true;
  }
  return false;
}

void Mixer::render(float* out, std::size_t frames) {
  takeHandedOver();
  for (auto& slot : active_) {
    if (!renderOne(*slot, out, frames)) continue;
    // Let go first, then say so: the frame thread still holds the playing until it reads the
    // flag, so it is never freed here.
    Playing* raw = slot.get();
    slot.reset();
    raw->released.store(true, std::memory_order_release);
  }
  active_.erase(std::remove(active_.begin(), active_.end(), nullptr), active_.end());
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  render(out, frames);
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::advance(double ms) {
  if (clocking_ != Clocking::Virtual || !(ms > 0)) return;
  // Whole frames from the running total, so many small steps do not drift.
  virtualMs_ += ms;
  auto target = static_cast<std::uint64_t>(std::llround(virtualMs_ * outputFramesPerMs()));
  std::size_t frames = static_cast<std::size_t>(target - std::min(target, virtualFrames_));
  virtualFrames_ = std::max(target, virtualFrames_);
  render(nullptr, frames);
}

}  // namespace runtime::sound
