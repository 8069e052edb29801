#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// Class "C" implements singleton and thus cannot be directly instantiated.
class ErrorSingleton : public ErrorMessage {
  RT_OBJECT(ErrorSingleton, ErrorMessage)

  explicit ErrorSingleton(ObjectRef object);
};

}  // namespace game_engine::error
