/*
 * Turns a composed error into console output followed by an exit request.
 */
#include "game_engine/error/GameError.h"

#include "game_engine/error/ErrorMessage.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

namespace game_engine::error {

void GameError::throwError(const ErrorMessage& error) {
  if (runtime::ProgramExit::requested()) return;
  runtime::Console::print(error.msg());
  runtime::Console::print(EXIT_MESSAGE);
  // Comes last, because nothing after it runs where the request ends the program.
  runtime::ProgramExit::request(EXIT_STATUS);
}

}  // namespace game_engine::error
