#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// Unit of type "C" has a component parameter named "P" that has an invalid value.
class ErrorUnitInvalidParameter : public ErrorMessage {
  RT_OBJECT(ErrorUnitInvalidParameter, ErrorMessage)

  ErrorUnitInvalidParameter(ObjectRef unit, const std::string& parameter);
};

}  // namespace game_engine::error
