#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// Object of type "C" transmitted a parameter named "P" that has an invalid value.
class ErrorTransmittedInvalidParameter : public ErrorMessage {
  RT_OBJECT(ErrorTransmittedInvalidParameter, ErrorMessage)

  static inline const std::string VERB_TRANSMITTED = "transmitted";
  static inline const std::string COMP_PARAMETER = "a parameter";

  ErrorTransmittedInvalidParameter(ObjectRef object, const std::string& parameter);
};

}  // namespace game_engine::error
