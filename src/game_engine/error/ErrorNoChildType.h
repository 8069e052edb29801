#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A parent lacks a child of the type it needs: S expects a child with type "T" [on frame F].
class ErrorNoChildType : public ErrorMessage {
  RT_OBJECT(ErrorNoChildType, ErrorMessage)

  ErrorNoChildType(ObjectRef parent, const runtime::Class* child_type, bool parent_name = false, bool on_frame = false);
};

}  // namespace game_engine::error
