#include "runtime/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace runtime::sound {

namespace {

double framesPerMs() { return SoundData::kRate / 1000.0; }

float clampVolume(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

}  // namespace

Mixer::~Mixer() {
  // The render side is gone by now (a device stops before its mixer dies): free everything here.
  active_.clear();
}

Mixer::ChannelId Mixer::play(SoundDataPtr sound, double startMs, double volume, EndHandler onEnded) {
  if (!sound) return 0;
  auto p = std::make_shared<Playing>();
  p->id = nextId_++;
  p->sound = std::move(sound);
  double start = std::isfinite(startMs) ? std::max(0.0, startMs) : 0.0;
  auto startFrame = static_cast<std::size_t>(std::llround(start * framesPerMs()));
  p->position.store(std::min(startFrame, p->sound->frames()));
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
  return p ? static_cast<double>(p->position.load()) / framesPerMs() : 0.0;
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
  for (auto& p : handOver_) active_.push_back(std::move(p));
  handOver_.clear();
}

bool Mixer::renderOne(Playing& p, float* out, std::size_t frames) {
  if (p.stopRequested.load()) return true;
  const std::size_t length = p.sound->frames();
  std::size_t pos = p.position.load();
  std::size_t n = std::min(frames, length - std::min(pos, length));
  if (out) {
    const float v = p.volume.load();
    const float* src = p.sound->data() + pos * 2;
    for (std::size_t i = 0; i < n * 2; ++i) out[i] += src[i] * v;
  }
  pos += n;
  p.position.store(pos);
  if (pos >= length) {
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
  auto target = static_cast<std::uint64_t>(std::llround(virtualMs_ * framesPerMs()));
  std::size_t frames = static_cast<std::size_t>(target - std::min(target, virtualFrames_));
  virtualFrames_ = std::max(target, virtualFrames_);
  render(nullptr, frames);
}

}  // namespace runtime::sound
