/*
 * Plays, stops and rewinds an entity together with its nested clips, and passes its done and info
 * events on as callbacks. Playing records whether the entity was hidden, and stopping or resetting
 * uses that record to hide it again. A timed play waits for creation, starts the tree if it is not
 * yet playing, and resets it when the timer ends.
 */
#include "game_engine/entity/Animation.h"

#include "game_engine/entity/EntityTickSource.h"
#include "game_engine/timing/FrameTimer.h"

namespace game_engine::entity {

using events::AnimationEvent;
using runtime::Clip;
using runtime::Value;

RT_REGISTER(Animation, "game_engine.entity")

void Animation::setDefaults() {
  Entity::setDefaults();
  _stop_at_destroy = DEFAULT_STOP_AT_DESTROY;
  _play_children_after_done = DEFAULT_PLAY_CHILDREN_AFTER_DONE;
}

void Animation::construct() {
  Entity::construct();
  setDefaults();
  cm->addTypes(Value::array({CB_TYPE_DONE, CB_TYPE_PLAY_TIME, CB_TYPE_INFO}));
  stopAnimation();
  listenWhileVisible(this, AnimationEvent::ANIMATION_DONE, runtime::fn(this, &Animation::onDone));
  listenWhileVisible(this, AnimationEvent::ANIMATION_INFO, runtime::fn(this, &Animation::onInfo));
  // After creation the entity stops its per-frame work, and recursive awareness makes its direct
  // child entities stop theirs too.
  aware_after_children_created(false);
  recursive_awareness(true);
}

void Animation::hideAnim(Clip& clip) {
  clip.stop();
  clip.setVisible(false);
}

void Animation::showAnim(Clip& clip, bool play) {
  clip.setVisible(true);
  if (play) clip.play();
}

// ---- playing ----

void Animation::playAnimation(int depth) {
  // A second call must not reach the lines below: the entity is already visible by then, so
  // _prev_inv would forget that it had been hidden.
  if (_playing) return;
  _playing = true;
  _prev_inv = !visible();
  setVisible(true);
  play();
  startTree(*this, depth);
}

void Animation::startTree(runtime::DisplayContainer& node, int depth) {
  // Depth 1 plays the direct child clips and stops here one level down; -1 counts away from 0 and
  // so covers the whole tree.
  if (depth == 0) return;
  std::vector<runtime::DisplayObjectPtr> kids = node.children();
  for (const auto& child : kids) {
    if (auto anim = std::dynamic_pointer_cast<Animation>(child)) {
      // A nested Animation uses its own default depth, so its whole tree plays whatever depth is
      // left here.
      anim->playAnimation();
    } else if (auto clip = std::dynamic_pointer_cast<Clip>(child)) {
      clip->play();
      startTree(*clip, depth - 1);
    }
  }
}

void Animation::stopAnimation(bool restore_visibility) {
  _playing = false;
  stop();
  stopTree(*this);
  // This can only hide: an entity hidden before playing is hidden again, and one hidden meanwhile
  // stays hidden.
  if (restore_visibility) setVisible(visible() && !_prev_inv);
}

void Animation::stopTree(runtime::DisplayContainer& node) {
  std::vector<runtime::DisplayObjectPtr> kids = node.children();
  for (const auto& child : kids) {
    if (auto anim = std::dynamic_pointer_cast<Animation>(child)) {
      anim->stopAnimation();
    } else if (auto clip = std::dynamic_pointer_cast<Clip>(child)) {
      clip->stop();
      stopTree(*clip);
    }
  }
}

void Animation::resetAnimation() {
  _playing = false;
  setVisible(visible() && !_prev_inv);
  gotoAndStop(1);
  rewindTree(*this);
}

void Animation::rewindTree(runtime::DisplayContainer& node) {
  std::vector<runtime::DisplayObjectPtr> kids = node.children();
  for (const auto& child : kids) {
    auto clip = std::dynamic_pointer_cast<Clip>(child);
    if (!clip) continue;
    clip->gotoAndStop(1);
    rewindTree(*clip);
  }
}

// ---- announcements ----

void Animation::onDone(std::shared_ptr<AnimationEvent>) {
  // A callback may drop the last other reference to this animation.
  runtime::ObjectPtr keep = shared_from_this();
  if (_play_children_after_done) {
    _playing = false;
    stop();
  } else {
    // The whole tree stops and nested animations restore their visibility, but this one stays as
    // visible as it is.
    stopAnimation(false);
  }
  animationDone();
  cm->call(CB_TYPE_DONE, self<Animation>());
}

void Animation::onInfo(std::shared_ptr<AnimationEvent> event) {
  runtime::ObjectPtr keep = shared_from_this();
  Value info = event && event->params ? event->params->info : Value::null();
  animationInfo(info);
  cm->call(CB_TYPE_INFO, self<Animation>(), info);
}

// ---- timed play ----

void Animation::playTime(double seconds) {
  _play_time = seconds;
  // Runs at once when the entity is already created.
  addCB(CB_TYPE_AFTER_CREATE, Value(runtime::fn(this, &Animation::startTimedPlay)));
}

void Animation::startTimedPlay() {
  if (!_timer) _timer = runtime::make<timing::FrameTimer>(std::make_unique<EntityTickSource>(*this));
  _timer->clear();
  _timer->delayedCall(runtime::fn(this, &Animation::endTimedPlay), _play_time);
  if (!_playing) playAnimation();
}

void Animation::endTimedPlay() {
  resetAnimation();
  cm->call(CB_TYPE_PLAY_TIME, self<Animation>());
}

// ---- destruction ----

void Animation::ensureDestroyed() {
  // Read first, because the base call clears the created state; a repeated call then stops
  // nothing.
  bool was_created = created();
  Entity::ensureDestroyed();
  if (was_created && _stop_at_destroy) stopAnimation();
}

}  // namespace game_engine::entity
