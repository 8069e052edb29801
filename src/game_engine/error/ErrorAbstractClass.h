#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// Class "C" is abstract and thus cannot be directly instantiated.
class ErrorAbstractClass : public ErrorMessage {
  RT_OBJECT(ErrorAbstractClass, ErrorMessage)

  explicit ErrorAbstractClass(ObjectRef object);
};

}  // namespace game_engine::error
