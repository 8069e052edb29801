#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace game_engine::main {

// Where the player has been: the slots of the unit frames met so far, the body each unit
// handed on, the levels opened through the level select and a stack of visited slots per
// level. It answers which game-timeline frame to show on next, back and a level choice, and
// refuses a move by throwing GameStateError.
class GameState {
 public:
  // A kept body; the state shares it with the screens that show it and never copies it.
  using BodyPtr = std::shared_ptr<runtime::DisplayObject>;
  using Slot = uint32_t;
  using Stack = std::vector<Slot>;

  static constexpr int32_t ERROR_LOOP = 1;
  static constexpr int32_t ERROR_SELECTED = 2;

  explicit GameState(uint32_t first_frame);

  // A unit is left forwards, handing on `body` (null clears what its slot kept). With `ls`
  // or no next frame (0) the move goes to the level select. Ignored while at the level
  // select. Throws ERROR_LOOP when the target frame is already on the current path.
  void stepForward(bool ls, uint32_t next_frame, BodyPtr body);
  // The frame to show after a back move; 0 stands for the level-select screen.
  uint32_t stepBack();
  // Restarts level `selected` + 1 at its first unit and answers that unit's frame. Throws
  // ERROR_SELECTED, before any change, for a level not opened yet.
  uint32_t stepSelect(uint32_t selected);

  // The body of the unit from which level `level` + 1 was last left, or null.
  BodyPtr getBodyIndex(uint32_t level) const;
  // The body kept for that frame, or null.
  BodyPtr getBodyFrame(uint32_t frame) const;
  std::vector<BodyPtr> getBodiesFrames(const std::vector<uint32_t>& frames) const;
  // The number of levels opened so far.
  uint32_t getLSLength() const { return static_cast<uint32_t>(ls_start.size()); }

  // The visited slots of each level (read-only view for the game entity and tests).
  const std::vector<Stack>& indexStacks() const { return _index_stacks; }

  Slot index = 0;
  std::vector<uint32_t> levels;
  bool ls_state = false;
  std::vector<Slot> ls_start;
  std::vector<std::optional<Slot>> ls_end;
  std::vector<BodyPtr> bodies;
  bool all_done = false;
  uint32_t current_level = 0;

 private:
  std::optional<Slot> slotOfFrame(uint32_t frame) const;
  bool isOnPath(Slot slot) const;
  Slot storeFrame(uint32_t frame);
  void enterSlot(Slot slot);
  bool goBackOne();
  void goToLevelSelect(uint32_t next_frame);
  Stack& currentStack() { return _index_stacks[current_level]; }

  std::vector<Stack> _index_stacks;
};

}  // namespace game_engine::main
