#pragma once

#include <cstdint>
#include <memory>

#include "game_engine/entity/Entity.h"
#include "game_engine/events/GameEvent.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/events/GameEventUnitSelectParameter.h"
#include "game_engine/main/GameState.h"

namespace game_engine::elements {
class Transition;
}

namespace game_engine::main {

// The game entity: one unit per frame of its timeline (1 title, 2 credits, 3 level select,
// then the game's own units). Units never move the timeline; they raise game events that
// bubble up here. The game keeps the navigation state, answers queries synchronously with
// events dispatched on itself (without bubbling), and changes its frame behind the cover of
// the transition.
class Game : public entity::Entity {
  RT_OBJECT(Game, entity::Entity)

  Game() = default;
  void construct() override;

  // Event handlers and transition steps; public because they are bound as listeners.
  void onUnitDone(const std::shared_ptr<events::GameEvent>& event);
  void onUnitSelect(const std::shared_ptr<events::GameEvent>& event);
  void onUnitMemory(const std::shared_ptr<events::GameEvent>& event);
  void onUnitOutput(const std::shared_ptr<events::GameEvent>& event);
  void onUnitReplay(const std::shared_ptr<events::GameEvent>& event);
  void fillStep();
  void transitionEndStep();

  // Read-only views for tests and tools.
  const GameState& state() const { return *_state; }
  uint32_t transitionNo() const { return _transition_no; }

 protected:
  virtual void init() {}

 private:
  static constexpr uint32_t TITLE_SCREEN_FRAME = 1;
  static constexpr uint32_t CREDITS_FRAME = 2;
  static constexpr uint32_t LEVEL_SELECT_FRAME = 3;

  void startUnit(uint32_t frame, bool no_transition = false);
  void stepBack(uint32_t count);
  void stepNext(const events::GameEventUnitDoneParameter& params);
  void stepCredits();
  void answerSelectQuery(const events::GameEventUnitSelectParameter& query);
  void select(int32_t pointer);
  std::string saveName() const;
  void answer(const std::string& type, std::shared_ptr<events::GameEventParameter> params);

  std::unique_ptr<GameState> _state;
  std::shared_ptr<elements::Transition> _transition;
  uint32_t _transition_no = 0;
  uint32_t _next_frame = 0;
};

}  // namespace game_engine::main
