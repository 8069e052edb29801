#include "game_engine/main/GameState.h"

#include <algorithm>

#include "game_engine/main/GameStateError.h"

namespace game_engine::main {

GameState::GameState(uint32_t first_frame)
    : levels{first_frame}, bodies{nullptr}, _index_stacks{Stack{0}} {}

void GameState::stepForward(bool ls, uint32_t next_frame, BodyPtr body) {
  if (ls_state) return;
  bodies[index] = std::move(body);
  if (next_frame == 0 || ls) {
    goToLevelSelect(next_frame);
    return;
  }
  enterSlot(storeFrame(next_frame));
}

uint32_t GameState::stepBack() {
  if (goBackOne()) return levels[index];
  // The first unit of a level leads back to the level select; level 0 stays on its first frame.
  return current_level > 0 ? 0 : levels[index];
}

uint32_t GameState::stepSelect(uint32_t selected) {
  if (selected >= getLSLength()) throw GameStateError(ERROR_SELECTED);
  current_level = selected + 1;
  currentStack().clear();
  enterSlot(ls_start[selected]);
  ls_state = false;
  return levels[index];
}

GameState::BodyPtr GameState::getBodyIndex(uint32_t level) const {
  if (level >= ls_end.size() || !ls_end[level]) return nullptr;
  return bodies[*ls_end[level]];
}

GameState::BodyPtr GameState::getBodyFrame(uint32_t frame) const {
  const std::optional<Slot> slot = slotOfFrame(frame);
  return slot ? bodies[*slot] : nullptr;
}

std::vector<GameState::BodyPtr> GameState::getBodiesFrames(const std::vector<uint32_t>& frames) const {
  std::vector<BodyPtr> found;
  found.reserve(frames.size());
  for (uint32_t frame : frames) found.push_back(getBodyFrame(frame));
  return found;
}

std::optional<GameState::Slot> GameState::slotOfFrame(uint32_t frame) const {
  auto it = std::find(levels.begin(), levels.end(), frame);
  if (it == levels.end()) return std::nullopt;
  return static_cast<Slot>(it - levels.begin());
}

// Only the stacks of the levels up to the current one count: a higher level's units may be
// reached again from a lower level.
bool GameState::isOnPath(Slot slot) const {
  for (uint32_t level = 0; level <= current_level && level < _index_stacks.size(); ++level) {
    const Stack& stack = _index_stacks[level];
    if (std::find(stack.begin(), stack.end(), slot) != stack.end()) return true;
  }
  return false;
}

// A frame met before keeps its slot (and the body kept there), unless that would close a loop.
GameState::Slot GameState::storeFrame(uint32_t frame) {
  if (const std::optional<Slot> slot = slotOfFrame(frame)) {
    if (isOnPath(*slot)) throw GameStateError(ERROR_LOOP);
    return *slot;
  }
  levels.push_back(frame);
  bodies.push_back(nullptr);
  return static_cast<Slot>(levels.size() - 1);
}

void GameState::enterSlot(Slot slot) {
  currentStack().push_back(slot);
  index = slot;
}

bool GameState::goBackOne() {
  Stack& stack = currentStack();
  if (stack.size() <= 1) return false;
  stack.pop_back();
  index = stack.back();
  return true;
}

void GameState::goToLevelSelect(uint32_t next_frame) {
  if (current_level > 0) ls_end[current_level - 1] = index;
  // Only the newest level (or level 0 while none exists) opens a new one.
  if (getLSLength() == current_level && !all_done) {
    if (next_frame == 0) {
      all_done = true;
    } else {
      const Slot start = storeFrame(next_frame);
      ls_start.push_back(start);
      ls_end.push_back(std::nullopt);
      _index_stacks.emplace_back();
    }
  }
  ls_state = true;
}

}  // namespace game_engine::main
