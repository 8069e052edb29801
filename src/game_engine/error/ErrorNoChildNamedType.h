#pragma once

#include "game_engine/error/ErrorNoChildNamed.h"

namespace game_engine::error {

// The child of that name is missing or of another type:
// S expects a child named "N" and with type "T" [on frame F].
class ErrorNoChildNamedType : public ErrorNoChildNamed {
  RT_OBJECT(ErrorNoChildNamedType, ErrorNoChildNamed)

  ErrorNoChildNamedType(ObjectRef parent, const std::string& child_name, const runtime::Class* child_type,
                        bool parent_name = false, bool on_frame = false);
};

}  // namespace game_engine::error
