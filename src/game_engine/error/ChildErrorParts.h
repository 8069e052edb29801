#pragma once

#include <memory>

#include "game_engine/error/EPSObjectClass.h"
#include "game_engine/error/ErrorPartAction.h"
#include "game_engine/error/ErrorPartAdditional.h"

namespace game_engine::error {

// The parts the three missing-child errors share.
class ChildErrorParts {
 public:
  ChildErrorParts() = delete;

  // The parent, by instance name (when asked and it is a display node) or by class.
  static std::shared_ptr<EPSObjectClass> subject(const ObjectRef& parent, bool parent_name);
  // " expects a child".
  static std::shared_ptr<ErrorPartAction> action();
  // The parent's current frame, when asked and the parent is a clip; else nothing.
  static std::shared_ptr<ErrorPartAdditional> frameAddition(const ObjectRef& parent, bool on_frame);
};

}  // namespace game_engine::error
