/*
 * Prints a fixed internal-error sentence with code 3 straight to the console and requests exit
 * with status 1, without building an ErrorMessage.
 */
#include "game_engine/entity/IncompatibleParameters.h"

#include "runtime/platform/Console.h"
#include "runtime/platform/ProgramExit.h"

namespace game_engine::entity {

void reportIncompatibleParameters(const runtime::Object& object, const std::string& method) {
  runtime::Console::print(">>> Error [Type: Internal] [Code: 3] Class \"" + object.qualifiedClassName() +
                          "\" has a method named \"" + method + "\" that received incompatible parameters.");
  runtime::Console::print("Forced program termination.");
  // Requested last, so both lines are already printed.
  runtime::ProgramExit::request(1);
}

}  // namespace game_engine::entity
