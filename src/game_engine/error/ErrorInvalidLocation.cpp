#include "game_engine/error/ErrorInvalidLocation.h"

#include "game_engine/error/EPSObjectClass.h"
#include "game_engine/util/MarkerReplacer.h"
#include "runtime/display/DisplayContainer.h"

namespace game_engine::error {

RT_REGISTER(ErrorInvalidLocation, "game_engine.error")

namespace {

// A node without a parent (or an object that is no display node) reads as "null" for both.
runtime::ValueList parentInfo(const runtime::Object* object) {
  const auto* node = dynamic_cast<const runtime::DisplayObject*>(object);
  const runtime::DisplayContainer* parent = node ? node->parent() : nullptr;
  if (!parent) return {"null", "null"};
  return {parent->qualifiedClassName(), parent->name()};
}

}  // namespace

ErrorInvalidLocation::ErrorInvalidLocation(ObjectRef node) {
  type = TYPE_DESIGN;
  code = CODE_INVALID_LOCATION;
  runtime::ValueList values{node ? node->qualifiedClassName() : "null"};
  for (runtime::Value& v : parentInfo(node.get())) values.push_back(std::move(v));
  subject = std::make_shared<EPSObjectClass>(std::move(node));
  error_msg = util::MarkerReplacer().replace(TEMPLATE, values);
}

}  // namespace game_engine::error
