#include "game_engine/entity/IncompatibleParameters.h"

#include "game_engine/error/ErrorMethodIncompatibleParameters.h"
#include "game_engine/error/GameError.h"

namespace game_engine::entity {

void reportIncompatibleParameters(const runtime::Object& object, const std::string& method) {
  auto error = runtime::make<error::ErrorMethodIncompatibleParameters>(
      std::static_pointer_cast<const runtime::Object>(object.shared_from_this()), method);
  error::GameError::throwError(*error);
}

}  // namespace game_engine::entity
