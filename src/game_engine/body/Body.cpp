/*
 * Treats the clip's direct children as the parts of a body and finds them by name. Children that
 * are clips and carry the item tag count as items, which can be hidden or stopped together; other
 * lookups go by a joined name or a piece of one. A body can also take another's place on the
 * display or be copied.
 */
#include "game_engine/body/Body.h"

#include "game_engine/entity/Container.h"
#include "game_engine/util/Util.h"

namespace game_engine::body {

RT_REGISTER(Body, "game_engine.body")

void Body::construct() {
  Entity::construct();
  stop();
  // Switching the body's awareness also switches its items'.
  recursive_awareness(true);
}

bool Body::isItem(const runtime::DisplayObject& node) const {
  // The clip test is what allows hideItems and stopItems to cast without checking.
  return dynamic_cast<const runtime::Clip*>(&node) && node.name().find(ITEM_TAG) != std::string::npos;
}

void Body::hideItems() {
  for (const auto& item : getItems()) {
    item->setAlpha(0);
    static_cast<runtime::Clip&>(*item).stop();
  }
}

void Body::stopItems() {
  for (const auto& item : getItems()) static_cast<runtime::Clip&>(*item).stop();
}

std::string Body::constructName(const runtime::ValueList& values) {
  std::string name;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) name += NAME_SEP;
    name += values[i].toString();
  }
  return name;
}

runtime::DisplayObjectPtr Body::grab(const runtime::ValueList& values) const {
  return getChildByName(constructName(values));
}

// Matches any part of a name, so "item_1" also finds "item_12", and an empty text finds every
// child.
std::vector<runtime::DisplayObjectPtr> Body::getElementsByName(const std::string& text) const {
  std::vector<runtime::DisplayObjectPtr> found;
  for (const auto& child : children())
    if (child->name().find(text) != std::string::npos) found.push_back(child);
  return found;
}

std::vector<runtime::DisplayObjectPtr> Body::getItems() const {
  std::vector<runtime::DisplayObjectPtr> items;
  for (const auto& child : children())
    if (isItem(*child)) items.push_back(child);
  return items;
}

void Body::replaceBody(const runtime::DisplayObjectPtr& stage_body) {
  if (!stage_body) return;
  auto* parent = dynamic_cast<entity::Entity*>(stage_body->parent());
  // The swap goes through the parent's container, so a body whose parent is no entity stays where
  // it is.
  if (!parent || !parent->container) return;
  parent->container->replaceChild(stage_body, self<Body>());
}

std::shared_ptr<Body> Body::clone() {
  auto copy = runtime::make<Body>();
  // The pose is copied only between clips of the same class: a body of a derived class gives
  // an empty plain body.
  util::Util::clone(*this, *copy);
  return copy;
}

}  // namespace game_engine::body
