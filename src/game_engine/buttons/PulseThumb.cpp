/*
 * Runs an endless scale animation as a chain of tweens: pulse grows the thumb, its end calls
 * shrink, and that one's end calls pulseAgain, which starts over while the button is enabled.
 */
#include "game_engine/buttons/PulseThumb.h"

#include "runtime/services/Services.h"

namespace game_engine::buttons {

RT_REGISTER(PulseThumb, "game_engine.buttons")

namespace {

void scaleTo(runtime::DisplayObject& node, double scale_x, double scale_y, double seconds, std::function<void()> done) {
  auto& tweens = runtime::services::Services::current().tweens;
  // Without a tween service `done` is not called either, so the chain ends here.
  if (!tweens) return;
  tweens->to(node.shared_from_this(), {{"scaleX", scale_x}, {"scaleY", scale_y}}, seconds,
             runtime::tween::Easing::QuadOut, 0, std::move(done));
}

}  // namespace

void PulseThumb::setDefaults() {
  Thumb::setDefaults();
  scale_factor = SCALE_FACTOR;
  scale_duration = SCALE_DURATION;
}

void PulseThumb::create() {
  Thumb::create();
  pulse();
}

void PulseThumb::setEnabled(bool v) {
  Thumb::setEnabled(v);
  pulse();
}

void PulseThumb::pulse() {
  // The callback holds a weak pointer, so it does not keep a removed thumb alive.
  std::weak_ptr<PulseThumb> weak = self<PulseThumb>();
  scaleTo(*this, scaleX() * scale_factor, scaleY() * scale_factor, scale_duration, [weak] {
    if (auto thumb = weak.lock()) thumb->shrink();
  });
}

void PulseThumb::shrink() {
  std::weak_ptr<PulseThumb> weak = self<PulseThumb>();
  // Divides by the factor that pulse multiplied by: 1.0 grows to 1.2 and returns to 1.0.
  scaleTo(*this, scaleX() / scale_factor, scaleY() / scale_factor, scale_duration, [weak] {
    if (auto thumb = weak.lock()) thumb->pulseAgain();
  });
}

void PulseThumb::pulseAgain() {
  if (enabled()) pulse();
}

}  // namespace game_engine::buttons
