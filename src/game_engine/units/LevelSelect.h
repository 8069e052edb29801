#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/units/GameFrame.h"
#include "game_engine/units/LevelChoice.h"

namespace game_engine::units {

// The level-select screen: one editor-placed `LevelChoice` per level. At creation it asks the
// game entity which levels are open and which kept bodies to show; the older open levels open
// at once, the newest opens with its unlock animation once the arriving cover has ended.
// Choosing sends the level's number to the game entity.
class LevelSelect : public GameFrame {
  RT_OBJECT(LevelSelect, GameFrame)

  // Registry key of the flag that the opening of all levels has been shown once.
  static inline const std::string GLOBAL_LS_REPLAY = "GLOBAL_LEVEL_LOCKS";
  // What `_current_pos` holds when no choice waits for the cover.
  static constexpr int32_t NO_POSITION = -1;

  LevelSelect() = default;
  void construct() override;

  // Show kept bodies on the choices.
  bool with_memory = true;
  // Only the newest level can be chosen; older ones stay locked and only show their bodies.
  bool single_active = false;

  const std::vector<LevelChoicePtr>& levels() const { return _levels; }
  // The choice to open after the cover (an index), the number of choices for all, or -1.
  int32_t currentPos() const { return _current_pos; }
  uint32_t activations() const { return _activations; }

 protected:
  void init() override;
  void transitionDone() override;
  void handlerGameFrameError(const std::shared_ptr<events::GameEvent>& event) override;

  virtual void initChildrenComp();
  virtual void announceChoices();
  virtual void transformChoices();
  // Runs when every activation the screen started has reported the choice open.
  virtual void activationDone() {}
  // Runs once the answer about the open levels has been handled.
  virtual void announceDone() {}

  // Opens choice i on behalf of the screen, with its body.
  void activateSingle(uint32_t i, bool transform);
  // Opens choices 0 to `last`, in order.
  void activateGroup(uint32_t last, bool transform);

 private:
  void onSelectAnswer(const std::shared_ptr<events::GameEvent>& event);
  void onChoiceSelected(const runtime::Value& choice);
  void onChoiceActivated(const runtime::Value& choice);
  void activationFinished();
  std::shared_ptr<body::Body> bodyFor(uint32_t i) const;
  uint32_t count() const { return static_cast<uint32_t>(_levels.size()); }

  std::vector<LevelChoicePtr> _levels;
  runtime::ValueList _body_frames;
  int32_t _current_pos = NO_POSITION;
  std::vector<std::shared_ptr<body::Body>> _bodies;
  // Activations under way. A group opening holds one count of its own while it starts its
  // choices, so choices that open at once inside the call end it with one `activationDone`.
  // Choices already open are not counted: they report nothing.
  uint32_t _activations = 0;
};

}  // namespace game_engine::units
