#pragma once

#include <cstdint>
#include <exception>

namespace game_engine::main {

// A refused move of the navigation state. It carries only its code (GameState::ERROR_LOOP or
// GameState::ERROR_SELECTED); the message is empty.
class GameStateError : public std::exception {
 public:
  explicit GameStateError(int32_t code) : _code(code) {}

  int32_t code() const { return _code; }
  const char* what() const noexcept override { return ""; }

 private:
  int32_t _code;
};

}  // namespace game_engine::main
