#pragma once

#include <string>

namespace game_engine::error {

class ErrorMessage;

// The one way the engine reports a fatal misuse: the composed sentence and a termination
// line on the console, a short wait so the lines can be read, then the end of the program
// with a failure status. Where the platform does not end the program, it returns.
class GameError {
 public:
  static constexpr double EXIT_DELAY = 500;  // milliseconds
  static inline const std::string EXIT_MESSAGE = "Forced program termination.";
  // A fatal misuse ends the program as a failure.
  static constexpr int EXIT_STATUS = 1;

  GameError() = delete;

  static void throwError(const ErrorMessage& error);

 private:
  // Blocks the thread: a busy wait on the millisecond clock (the virtual clock only moves on).
  static void waitBeforeExit();
};

}  // namespace game_engine::error
