#pragma once

#include <string>

#include "runtime/core/Object.h"

namespace game_engine::entity {

// Fatal misuse: `method` of `object` received parameters it cannot work with. Prints the
// error sentence and the termination line, then asks the platform to end the program.
// TODO(error catalogue): route through GameError.throwError once the catalogue is merged.
void reportIncompatibleParameters(const runtime::Object& object, const std::string& method);

}  // namespace game_engine::entity
