#pragma once

#include <string>

namespace game_engine::error {

class ErrorMessage;

// The one way the engine reports a fatal misuse: the composed sentence and a termination line on
// the console, then the end of the program with a failure status, at once (the console is flushed
// line by line, so nothing waits for it to be read). Where the platform does not end the program
// (a page, the content check, tests), throwError returns and the run is stopping: a fault that
// follows in the same run is a consequence of the first and is not reported again, so the first
// sentence is the one that stays.
class GameError {
 public:
  static inline const std::string EXIT_MESSAGE = "Forced program termination.";
  // A fatal misuse ends the program as a failure.
  static constexpr int EXIT_STATUS = 1;

  GameError() = delete;

  static void throwError(const ErrorMessage& error);
};

}  // namespace game_engine::error
