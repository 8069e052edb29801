#pragma once

#include "game_engine/error/ErrorPart.h"

namespace game_engine::error {

// The subject of an error sentence: the object (or class) at fault.
class ErrrorPartSubject : public ErrorPart {
 public:
  explicit ErrrorPartSubject(ObjectRef object) : object(std::move(object)) {}

  ObjectRef object;
};

}  // namespace game_engine::error
