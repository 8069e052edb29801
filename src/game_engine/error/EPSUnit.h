#pragma once

#include "game_engine/error/ErrrorPartSubject.h"

namespace game_engine::error {

// A unit as the subject: "Unit of type" and its class.
class EPSUnit : public ErrrorPartSubject {
 public:
  static inline const std::string UNIT_OF_TYPE = "Unit of type";

  explicit EPSUnit(ObjectRef object) : ErrrorPartSubject(std::move(object)) {}

  std::string msg() const override { return UNIT_OF_TYPE + SEPARATOR + quote(classNameOf(object.get())); }
};

}  // namespace game_engine::error
