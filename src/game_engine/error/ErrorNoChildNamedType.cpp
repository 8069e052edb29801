/*
 * Reuses the named-child error and adds the expected type to it.
 */
#include "game_engine/error/ErrorNoChildNamedType.h"

namespace game_engine::error {

RT_REGISTER(ErrorNoChildNamedType, "game_engine.error")

ErrorNoChildNamedType::ErrorNoChildNamedType(ObjectRef parent, const std::string& child_name,
                                             const runtime::Class* child_type, bool parent_name, bool on_frame)
    : ErrorNoChildNamed(std::move(parent), child_name, parent_name, on_frame) {
  code = CODE_NO_CHILD_NAMED_TYPE;
  // The base constructor has already created prop; a null child_type leaves the type clause out.
  prop->type = child_type;
}

}  // namespace game_engine::error
