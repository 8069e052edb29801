/*
 * Assembles the missing-child error for a child known only by its type, sharing the other parts
 * through ChildErrorParts.
 */
#include "game_engine/error/ErrorNoChildType.h"

#include "game_engine/error/ChildErrorParts.h"

namespace game_engine::error {

RT_REGISTER(ErrorNoChildType, "game_engine.error")

ErrorNoChildType::ErrorNoChildType(ObjectRef parent, const runtime::Class* child_type, bool parent_name,
                                   bool on_frame) {
  type = TYPE_DESIGN;
  code = CODE_NO_CHILD_TYPE;
  subject = ChildErrorParts::subject(parent, parent_name);
  action = ChildErrorParts::action();
  // Both texts are empty, so the part starts directly with "with type" and no "and" precedes it.
  prop = std::make_shared<ErrorPartProperties>(std::string(), std::string(), child_type);
  add = ChildErrorParts::frameAddition(parent, on_frame);
}

}  // namespace game_engine::error
