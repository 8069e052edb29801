#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A parameter was set before the one it depends on. Told by a template, without quotes.
class ErrorParamDependency : public ErrorMessage {
  RT_OBJECT(ErrorParamDependency, ErrorMessage)

  static inline const std::string TEMPLATE =
      "Object of type % expects a set parameter % prior to setting the parameter %";

  // `required` must be set before `parameter`.
  ErrorParamDependency(ObjectRef object, const std::string& required, const std::string& parameter);
};

}  // namespace game_engine::error
