/*
 * Construction shrinks the listed controls to nothing, gives each a delayed elastic tween to its
 * own scale, and starts the next button's pulse. The pulse is a chain: each tween's completion
 * starts the opposite one, growing to PULSE_SCALE and then returning to 1. The chain ends when the
 * screen is left, or when the button or the tweening service is absent.
 */
#include "fclass/TTS/Tts.h"

#include "runtime/services/Services.h"

namespace fclass::TTS {

RT_REGISTER(Tts, "fclass.TTS")

namespace {

runtime::tween::Tweener* tweens() { return runtime::services::Services::current().tweens.get(); }

}  // namespace

const std::vector<Tts::Entrance>& Tts::entrances() {
  static const std::vector<Entrance> list = {
      {"credits_button", 0.3, 0.5, 1},    {"facebook_button", 0.3, 0.5, 1}, {"more_games_button", 0.3, 0.8, 1},
      {"Music", 0.3, 0.5, 1},             {"Music2", 0.3, 0.5, 1},          {"logo_button", 0.3, 0.6, 1.1},
      {"youtube_button", 0.3, 0.5, 1.1},  {NEXT_BUTTON, 0.5, 0.7, 1, 360},
  };
  return list;
}

void Tts::construct() {
  TitleScreen::construct();
  hideControls();
  startEntrance();
  // The pulse starts with the entrance; while both run, the tweening facility's rule decides:
  // the pulse, made later and already running, keeps the scale and the entrance only turns.
  pulseUp();
}

void Tts::hideControls() {
  for (const Entrance& e : entrances()) {
    if (auto control = getChildByName(e.name)) {
      control->setScaleX(0);
      control->setScaleY(0);
    }
  }
}

void Tts::startEntrance() {
  auto* facility = tweens();
  if (!facility) return;
  for (const Entrance& e : entrances()) {
    auto control = getChildByName(e.name);
    if (!control) continue;
    std::vector<runtime::tween::TweenProperty> to = {{"scaleX", e.scale}, {"scaleY", e.scale}};
    // Only the next button has a rotation, a full 360 degrees, so it ends upright.
    if (e.rotation != 0) to.push_back({"rotation", e.rotation});
    facility->to(control, std::move(to), e.duration, runtime::tween::Easing::ElasticOut, e.delay);
  }
}

void Tts::pulseUp() { pulseNextButton(PULSE_SCALE, &Tts::pulseDown); }
void Tts::pulseDown() { pulseNextButton(1, &Tts::pulseUp); }

void Tts::pulseNextButton(double scale, void (Tts::*then)()) {
  auto* facility = tweens();
  auto next = getChildByName(NEXT_BUTTON);
  if (!facility || !next || !shown()) return;
  // The callback is stored with the tween, so it holds the screen weakly: it neither keeps the
  // screen alive nor runs on one that is gone.
  std::weak_ptr<Tts> weak = self<Tts>();
  runtime::tween::TweenOptions options;
  options.duration = PULSE_SECONDS;
  options.onComplete = [weak, then] {
    if (auto screen = weak.lock()) ((*screen).*then)();
  };
  _pulse = facility->to(next, {{"scaleX", scale}, {"scaleY", scale}}, std::move(options));
}

bool Tts::shown() const { return !_left; }

void Tts::destroy() {
  TitleScreen::destroy();
  // Set before the cancel, so a completion that still arrives finds shown() false and starts no
  // further pulse.
  _left = true;
  if (auto* facility = tweens()) facility->cancel(_pulse);
}

}  // namespace fclass::TTS
