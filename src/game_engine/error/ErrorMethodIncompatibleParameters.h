#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// Class "C" has a method named "M" that received incompatible parameters.
class ErrorMethodIncompatibleParameters : public ErrorMessage {
  RT_OBJECT(ErrorMethodIncompatibleParameters, ErrorMessage)

  ErrorMethodIncompatibleParameters(ObjectRef object, const std::string& method);
};

}  // namespace game_engine::error
