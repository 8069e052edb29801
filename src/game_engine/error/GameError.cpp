/*
 * Prints the error and the termination line, waits, then requests the exit, in that order so the
 * text is out before the program ends.
 */
#include "game_engine/error/GameError.h"

#include "game_engine/error/ErrorMessage.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

namespace game_engine::error {

void GameError::throwError(const ErrorMessage& error) {
  runtime::Console::print(error.msg());
  runtime::Console::print(EXIT_MESSAGE);
  waitBeforeExit();
  runtime::ProgramExit::request(EXIT_STATUS);
}

void GameError::waitBeforeExit() {
  // A virtual clock is advanced by the delay at once, so no real time is spent.
  if (runtime::Clock::isVirtual()) {
    runtime::Clock::advance(EXIT_DELAY);
    return;
  }
  const double until = runtime::Clock::now() + EXIT_DELAY;
  while (runtime::Clock::now() < until) {
  }
}

}  // namespace game_engine::error
