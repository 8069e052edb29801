/*
 * Runs a cover as a chain of steps, each started by the timeline or callback set up in the step
 * before. The go method stores the two callbacks, moves to the requested frame and picks the
 * two-clip or the single-animation chain by what it finds there. Both chains cover, call the fill
 * callback, wait one frame tick, uncover, hide the cover and call the done callback.
 */
#include "game_engine/elements/Transition.h"

#include "game_engine/entity/Container.h"
#include "game_engine/warnings/Warning.h"

namespace game_engine::elements {

RT_REGISTER(Transition, "game_engine.elements")

using entity::Animation;

void Transition::construct() {
  Entity::construct();
  // Each frame is a different cover, so the timeline must not run through them by itself.
  stop();
}

void Transition::call(const runtime::FunctionPtr& f) {
  if (f) f->call();
}

runtime::ClipPtr Transition::namedClip(const std::string& name) const {
  for (const auto& child : children())
    if (child->name() == name) return std::dynamic_pointer_cast<runtime::Clip>(child);
  return nullptr;
}

void Transition::go(uint32_t frame, runtime::FunctionPtr cb_fill, runtime::FunctionPtr cb_done) {
  if (frame == NO_TRANSITION_FRAME) {
    call(cb_fill);
    call(cb_done);
    return;
  }
  _cb_fill = std::move(cb_fill);
  _cb_done = std::move(cb_done);
  // The frame decides which children exist, so this comes before the lookups below.
  gotoAndStop(static_cast<int>(frame));

  _start_animation = namedClip(START_ANIMATION_NAME);
  _end_animation = namedClip(END_ANIMATION_NAME);
  _animation = container->getChildByType<Animation>();

  if (_start_animation && _end_animation) {
    startTwoClips();
  } else if (_animation) {
    startSingleClip();
  } else {
    // The move does not take place: the game stays on the unit it shows.
    warnings::Warning::show("Transition", "No transition animations were found on frame", frame);
  }
}

// ---- two clips: the start clip covers, the end clip uncovers ----

void Transition::startTwoClips() {
  _end_animation->gotoAndStop(1);
  _end_animation->setVisible(false);
  _start_animation->addFrameScript(_start_animation->totalFrames(), runtime::fn(this, &Transition::fillTwoClips));
  _start_animation->setVisible(true);
  _start_animation->play();
}

void Transition::fillTwoClips() {
  // A newer move may have gone to a frame without these clips, which leaves the members null when
  // an older step arrives.
  if (!_start_animation || !_end_animation) return;
  _start_animation->stop();
  _end_animation->addFrameScript(_end_animation->totalFrames(), runtime::fn(this, &Transition::endTwoClips));
  addCB(CB_TYPE_DELAY_FRAMES, runtime::Value(runtime::fn(this, &Transition::showEndClip)), runtime::Value(1));
  call(_cb_fill);
}

void Transition::showEndClip() {
  if (!_start_animation || !_end_animation) return;
  _start_animation->gotoAndStop(1);
  _start_animation->setVisible(false);
  _end_animation->setVisible(true);
  _end_animation->play();
}

void Transition::endTwoClips() {
  if (!_end_animation) return;
  _end_animation->gotoAndStop(1);
  _end_animation->setVisible(false);
  call(_cb_done);
}

// ---- one animation that announces "fill" and done ----

void Transition::startSingleClip() {
  _animation->addCB(Animation::CB_TYPE_INFO, runtime::Value(runtime::fn(this, &Transition::fillSingleClip)));
  // Shown before playing, so that the animation records itself as visible beforehand. Otherwise
  // the stop at "fill" would restore the hidden state and uncover the screen too early.
  _animation->setVisible(true);
  _animation->playAnimation();
}

void Transition::fillSingleClip(const runtime::Value& animation, const runtime::Value& info) {
  if (info.toString() != "fill" || !_animation) return;
  // Also clears the playing flag, without which the later playAnimation would return at once and
  // the cover would stay.
  _animation->stopAnimation();
  _animation->addCB(Animation::CB_TYPE_DONE, runtime::Value(runtime::fn(this, &Transition::endSingleClip)));
  addCB(CB_TYPE_DELAY_FRAMES, runtime::Value(runtime::fn(this, &Transition::replaySingleClip)), runtime::Value(1));
  call(_cb_fill);
}

void Transition::replaySingleClip() {
  if (_animation) _animation->playAnimation();
}

void Transition::endSingleClip() {
  if (!_animation) return;
  // The reset leaves the animation visible, as it was shown before it played, so it is hidden
  // separately.
  _animation->resetAnimation();
  Animation::hideAnim(*_animation);
  call(_cb_done);
}

}  // namespace game_engine::elements
