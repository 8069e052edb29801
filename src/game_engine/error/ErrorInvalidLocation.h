#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A display node sits where it cannot work; the sentence names its parent's class and name.
class ErrorInvalidLocation : public ErrorMessage {
  RT_OBJECT(ErrorInvalidLocation, ErrorMessage)

  static inline const std::string TEMPLATE =
      "Object of type % has an invalid location. Parent info [ type : % , name : % ]";

  explicit ErrorInvalidLocation(ObjectRef node);
};

}  // namespace game_engine::error
