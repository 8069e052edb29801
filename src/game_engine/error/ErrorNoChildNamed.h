#pragma once

#include "game_engine/error/ErrorMessage.h"

namespace game_engine::error {

// A parent lacks the child of that instance name: S expects a child named "N" [on frame F].
// With `parent_name` the parent is named by its instance name, with `on_frame` the sentence
// ends with the frame a clip parent stands on.
class ErrorNoChildNamed : public ErrorMessage {
  RT_OBJECT(ErrorNoChildNamed, ErrorMessage)

  ErrorNoChildNamed(ObjectRef parent, const std::string& child_name, bool parent_name = false,
                    bool on_frame = false);
};

}  // namespace game_engine::error
