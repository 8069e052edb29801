#pragma once

#include "game_engine/error/ErrrorPartSubject.h"

namespace game_engine::error {

// Names the subject by its class ("Object of type", or "Class" when it is not spoken of as
// an object), or by its instance name ("Object named") when asked and it is a display node.
class EPSObjectClass : public ErrrorPartSubject {
 public:
  static inline const std::string OBJECT_NAMED = "Object named";
  static inline const std::string OBJECT_OF_TYPE = "Object of type";
  static inline const std::string CLASS = "Class";

  explicit EPSObjectClass(ObjectRef object, bool is_object = true, bool object_name = false)
      : ErrrorPartSubject(std::move(object)), is_object(is_object), object_name(object_name) {}

  std::string msg() const override;

  bool is_object;
  bool object_name;
};

}  // namespace game_engine::error
