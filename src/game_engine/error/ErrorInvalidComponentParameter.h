#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// Object of type "C" has a component parameter named "P" that has an invalid value.
class ErrorInvalidComponentParameter : public ErrorMessage {
  RT_OBJECT(ErrorInvalidComponentParameter, ErrorMessage)

  ErrorInvalidComponentParameter(ObjectRef component, const std::string& parameter);
};

}  // namespace game_engine::error
