#pragma once

#include <memory>
#include <string>

#include "game_engine/entity/Entity.h"

namespace game_engine::body {
class Body;
}
namespace game_engine::buttons {
class BaseButton;
}

namespace game_engine::units {

// One level on the level-select screen. Locked (frame 2) until opened; opening may first play
// the unlock animation "lock_anim", then shows frame 1 with the button that chooses the level.
// Open or locked, the choice can show the body with which the level was last finished.
class LevelChoice : public entity::Entity {
  RT_OBJECT(LevelChoice, entity::Entity)

  // Called with the choice number minus one.
  static inline const std::string CB_TYPE_SELECTED = "CB_TYPE_SELECTED";
  static inline const std::string CB_TYPE_ACTIVATED = "CB_TYPE_ACTIVATED";

  static void describe(runtime::ClassBuilder<LevelChoice>& b);

  LevelChoice() = default;
  void construct() override;

  // Opens the choice, once: later calls do nothing. With `transform` the unlock animation, when
  // there is one, plays first.
  void activate(bool transform = false, std::shared_ptr<body::Body> body = nullptr);
  // Shows the body and leaves the choice locked.
  void lock(std::shared_ptr<body::Body> body = nullptr);
  bool active() const { return _active; }

  // Choice number, from 1; editor-set.
  double id = 0;
  // Frame whose kept body this choice shows; 0 = the body the level was last left with. Editor-set.
  double body_frame = 0;

 protected:
  void create() override;
  void choose();
  void assignChooseHandler();
  void goActive();
  void startUnlockAnim(const runtime::ClipPtr& clip);

 private:
  static constexpr int FRAME_ACTIVE = 1;
  static constexpr int FRAME_LOCKED = 2;
  static inline const std::string CHILD_BODY_NAME = "n_body";
  static inline const std::string LOCK_ANIM_NAME = "lock_anim";
  static inline const std::string UNLOCK_SOUND_NAME = "Unlock";
  static inline const std::string SOUND_INFO = "sound";

  void showBody();
  // Puts the kept body in place of the holder's placeholder; false when it has none.
  bool showBodyIn(entity::Entity& holder);
  void playUnlockAnim();
  void onUnlockAnimationDone();
  void onUnlockInfo(const runtime::Value& animation, const runtime::Value& info);
  void onUnlockClipEnd();

  bool _active = false;
  // Frame 1 has been shown: the opening steps run once, whatever calls them.
  bool _opened = false;
  std::shared_ptr<buttons::BaseButton> _button;
  std::shared_ptr<body::Body> _body;
  // Held while it plays: the opening takes it off the display from inside its own callbacks.
  runtime::ClipPtr _unlock_clip;
};

using LevelChoicePtr = std::shared_ptr<LevelChoice>;

}  // namespace game_engine::units
