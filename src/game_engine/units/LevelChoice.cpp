/*
 * Runs a level choice through its states by frame number: creation stops it on the locked frame,
 * and opening leads to `goActive`, either at once or when the unlock animation ends. Both routes
 * meet there, so the body, the click handler and the activated callback are handled in one place.
 * The kept body replaces a placeholder, in the choice itself or in its first button.
 */
#include "game_engine/units/LevelChoice.h"

#include "game_engine/body/Body.h"
#include "game_engine/buttons/BaseButton.h"
#include "game_engine/entity/Animation.h"
#include "game_engine/entity/Container.h"
#include "game_engine/sound/SoundManager.h"
#include "game_engine/warnings/ErrorHandler.h"

namespace game_engine::units {

RT_REGISTER(LevelChoice, "game_engine.units")

using entity::Animation;
using runtime::Value;

void LevelChoice::describe(runtime::ClassBuilder<LevelChoice>& b) {
  b.field("id", &LevelChoice::id).field("body_frame", &LevelChoice::body_frame);
}

void LevelChoice::construct() {
  Entity::construct();
  cm->addTypes(Value::array({CB_TYPE_SELECTED, CB_TYPE_ACTIVATED}));
}

void LevelChoice::create() {
  Entity::create();
  // A choice opened before its creation keeps its open frame.
  if (!_active) gotoAndStop(FRAME_LOCKED);
}

// ---- opening and locking ----

void LevelChoice::activate(bool transform, std::shared_ptr<body::Body> body) {
  // Set before the animation starts, so a second call made while it still plays cannot start the
  // opening again.
  if (_active) return;
  _active = true;
  _body = std::move(body);
  auto lock_anim = transform ? std::dynamic_pointer_cast<runtime::Clip>(getChildByName(LOCK_ANIM_NAME)) : nullptr;
  if (lock_anim) startUnlockAnim(lock_anim);
  else goActive();
}

void LevelChoice::lock(std::shared_ptr<body::Body> body) {
  _body = std::move(body);
  showBody();
}

void LevelChoice::goActive() {
  // A second end report from the animation stops here, so the activated callback goes out once.
  if (_opened) return;
  _opened = true;
  // The frame change comes first because the body placeholder and the button are then looked up
  // among the children of frame 1.
  gotoAndStop(FRAME_ACTIVE);
  showBody();
  assignChooseHandler();
  if (!_button) return;  // reported as fatal; only reached where the program goes on
  // Listeners get a zero-based index: the choice with id 3 reports 2.
  cm->call(CB_TYPE_ACTIVATED, id - 1);
}

void LevelChoice::assignChooseHandler() {
  _button = warnings::ErrorHandler::getChildByType<buttons::BaseButton>(*this);
  if (_button) _button->click_function(runtime::fn(this, &LevelChoice::choose));
}

void LevelChoice::choose() { cm->call(CB_TYPE_SELECTED, id - 1); }

// ---- the kept body ----

void LevelChoice::showBody() {
  if (!_body) return;
  if (showBodyIn(*this)) return;
  for (const auto& child : children()) {
    if (auto button = std::dynamic_pointer_cast<buttons::BaseButton>(child)) {
      showBodyIn(*button);
      return;
    }
  }
}

// Looks first for a child of the body type, and only then for one with the placeholder name. The
// kept body is skipped in both passes so that it is never replaced by itself.
bool LevelChoice::showBodyIn(entity::Entity& holder) {
  runtime::DisplayObjectPtr placeholder;
  for (const auto& child : holder.children()) {
    if (child != _body && child->isInstanceOf(body::Body::classInfo())) {
      placeholder = child;
      break;
    }
  }
  if (!placeholder) {
    for (const auto& child : holder.children()) {
      if (child != _body && child->name() == CHILD_BODY_NAME) {
        placeholder = child;
        break;
      }
    }
  }
  if (placeholder) {
    // The swap waits until the search loops have ended, so the child list is not changed while it
    // is walked.
    holder.container->replaceChild(placeholder, _body);
    return true;
  }
  // Already shown here (locked first, opened later).
  return _body->parent() == &holder;
}

// ---- the unlock animation ----

void LevelChoice::startUnlockAnim(const runtime::ClipPtr& clip) {
  _unlock_clip = clip;
  if (auto animation = std::dynamic_pointer_cast<Animation>(clip)) {
    animation->addCB(Animation::CB_TYPE_DONE, Value(runtime::fn(this, &LevelChoice::onUnlockAnimationDone)));
    animation->addCB(Animation::CB_TYPE_INFO, Value(runtime::fn(this, &LevelChoice::onUnlockInfo)));
  } else {
    // A plain clip has no done callback, so a script on its last frame (frame 20 of 20) stands in
    // for it.
    clip->addFrameScript(clip->totalFrames(), runtime::fn(this, &LevelChoice::onUnlockClipEnd));
  }
  addCB(CB_TYPE_DELAY_FRAMES, Value(runtime::fn(this, &LevelChoice::playUnlockAnim)), Value(1));
}

void LevelChoice::playUnlockAnim() {
  if (!_unlock_clip) return;
  if (auto animation = std::dynamic_pointer_cast<Animation>(_unlock_clip)) animation->playAnimation();
  else _unlock_clip->play();
}

void LevelChoice::onUnlockInfo(const Value&, const Value& info) {
  if (info.toString() == SOUND_INFO) sound::SoundManager::singleton().playSound(UNLOCK_SOUND_NAME);
}

void LevelChoice::onUnlockAnimationDone() {
  if (_unlock_clip) Animation::hideAnim(*_unlock_clip);
  goActive();
}

void LevelChoice::onUnlockClipEnd() {
  if (_unlock_clip) Animation::hideAnim(*_unlock_clip);
  goActive();
}

}  // namespace game_engine::units
