/*
 * Assembles the missing-named-child error, taking the parts that do not depend on the child from
 * ChildErrorParts.
 */
#include "game_engine/error/ErrorNoChildNamed.h"

#include "game_engine/error/ChildErrorParts.h"

namespace game_engine::error {

RT_REGISTER(ErrorNoChildNamed, "game_engine.error")

ErrorNoChildNamed::ErrorNoChildNamed(ObjectRef parent, const std::string& child_name, bool parent_name,
                                     bool on_frame) {
  type = TYPE_DESIGN;
  code = CODE_NO_CHILD_NAMED;
  // The parent is passed without a move because frameAddition needs it again below.
  subject = ChildErrorParts::subject(parent, parent_name);
  action = ChildErrorParts::action();
  prop = std::make_shared<ErrorPartProperties>(child_name);
  add = ChildErrorParts::frameAddition(parent, on_frame);
}

}  // namespace game_engine::error
