/*
 * Answers questions about the direct children of one entity and swaps placeholders for entities
 * that are already built. Without an owner the queries see an empty child list, and the replacing
 * and storing methods change nothing. Name queries either compare whole parts of the instance name
 * or ask the owner for the exact name. The index and replace methods first check that the nodes
 * belong to the owner and report incompatible parameters otherwise. The public children map is
 * separate from the live child list: it changes only when something is stored in it, not when a
 * child leaves.
 */
#include "game_engine/entity/Container.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game_engine/entity/Entity.h"
#include "game_engine/entity/IncompatibleParameters.h"
#include "game_engine/util/NameParts.h"
#include "game_engine/util/Util.h"
#include "game_engine/warnings/ErrorHandler.h"

namespace game_engine::entity {

using runtime::Class;
using runtime::Clip;
using runtime::ClipPtr;
using runtime::DisplayObject;
using runtime::DisplayObjectPtr;
using runtime::Value;
using runtime::ValueList;

RT_REGISTER(Container, "game_engine.entity")

namespace {

std::vector<std::string> split(const std::string& name) { return util::NameParts::split(name); }

bool hasPart(const DisplayObject& node, const std::string& part) { return util::NameParts::has(node.name(), part); }

bool isClipClass(const Class* type) { return type && type->isSubclassOf(Clip::classInfo()); }
bool isDisplayClass(const Class* type) { return type && type->isSubclassOf(DisplayObject::classInfo()); }

}  // namespace

// ---- names ----

std::string Container::constructName(const ValueList& values) {
  std::string name;
  // The separator goes between values only: "zone" and 2 give "zone_2", and an empty list gives an
  // empty name.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) name += NAME_SEP;
    name += values[i].toString();
  }
  return name;
}

std::optional<std::vector<std::string>> Container::getNameParts(const Value& node_or_text) {
  if (node_or_text.isText()) return split(node_or_text.toString());
  if (auto node = node_or_text.as<DisplayObject>()) return split(node->name());
  return std::nullopt;
}

std::vector<int32_t> Container::getIdParts(const Value& node_or_text) {
  std::vector<int32_t> ids;
  auto parts = getNameParts(node_or_text);
  if (!parts) return ids;
  for (const std::string& part : *parts) {
    double d = Value(part).toNumber();
    // "zone_2" yields 2, while "zone" and "1.5" are skipped. The range is tested before the cast
    // because converting a double outside int32_t is undefined.
    if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) ids.push_back(static_cast<int32_t>(d));
  }
  return ids;
}

bool Container::hasTag(const Value& node_or_text, const std::string& tag) {
  auto parts = getNameParts(node_or_text);
  return parts && std::find(parts->begin(), parts->end(), tag) != parts->end();
}

void Container::makeVisible(const Value& clips, bool with_play) {
  util::Util::applyFunc(clips, {&Clip::classInfo()}, {runtime::fn([with_play](runtime::ClipPtr clip) {
                          clip->setVisible(true);
                          if (with_play) clip->play();
                        })});
}

void Container::makeInvisible(const Value& clips) {
  util::Util::applyFunc(clips, {&Clip::classInfo()}, {runtime::fn([](runtime::ClipPtr clip) {
                          clip->stop();
                          clip->setVisible(false);
                        })});
}

void Container::addBoundingBox(const Value& clips, double alpha, uint32_t colour) {
  util::Util::applyFunc(clips, {&Clip::classInfo()}, {runtime::fn([alpha, colour](runtime::ClipPtr clip) {
                          util::Util::applyBoundingBox(*clip, alpha, colour);
                        })});
}

// ---- queries ----

const Container::Nodes& Container::kids() const {
  // The result is a reference, so an ownerless container needs an empty list that outlives the
  // call.
  static const Nodes none;
  return owner_ ? owner_->children() : none;
}

ClipPtr Container::getChildByType(const Class* type) const {
  // Also catches a null type, which is how a class name that names no class ends up as no match.
  if (!isClipClass(type)) return nullptr;
  for (const auto& child : kids()) {
    if (child->isInstanceOf(*type)) return std::dynamic_pointer_cast<Clip>(child);
  }
  return nullptr;
}

ClipPtr Container::getChildByType(const std::string& qualified_name) const {
  return getChildByType(Class::forName(qualified_name));
}

Container::Nodes Container::getChildrenByType(const Class* type) const {
  Nodes found;
  if (!type) return found;
  for (const auto& child : kids()) {
    if (child->isInstanceOf(*type)) found.push_back(child);
  }
  return found;
}

Container::Nodes Container::getChildrenByTypeRecursively(const Class* type) const {
  Nodes found;
  if (!isDisplayClass(type)) return found;
  for (const auto& child : kids()) {
    // Only entities have a container to search, so matches below a plain clip are not found. An
    // entity whose construct has not run has no container yet and is not searched either.
    if (auto* e = dynamic_cast<Entity*>(child.get()); e && e->container) {
      Nodes inner = e->container->getChildrenByTypeRecursively(type);
      found.insert(found.end(), inner.begin(), inner.end());
    }
    // Added after the inner matches, so a matching child follows the matches inside it.
    if (child->isInstanceOf(*type)) found.push_back(child);
  }
  return found;
}

int Container::getNumChildrenType(const Class* type) const { return static_cast<int>(getChildrenByType(type).size()); }

ClipPtr Container::getChildbyName(const std::string& part) const {
  for (const auto& child : kids()) {
    auto clip = std::dynamic_pointer_cast<Clip>(child);
    // The part may stand anywhere in the name; the rearmost matching clip wins.
    if (clip && hasPart(*clip, part)) return clip;
  }
  return nullptr;
}

Container::Clips Container::getChildrenByName(const std::string& part, bool consec, int si) const {
  Clips found;
  if (consec) {
    // With part "zone" and si 1, children zone_1, zone_2 and zone_4 give the first two, because
    // the missing zone_3 ends the run. A child of the wanted name that is not a clip ends it too.
    // The result follows the numbers, not the display order.
    for (int i = si;; ++i) {
      ClipPtr clip = clipNamedExactly(part + NAME_SEP + std::to_string(i));
      if (!clip) break;
      found.push_back(clip);
    }
    return found;
  }
  for (const auto& child : kids()) {
    auto clip = std::dynamic_pointer_cast<Clip>(child);
    if (clip && hasPart(*clip, part)) found.push_back(clip);
  }
  return found;
}

Container::Nodes Container::getChildrenByPrefix(const ValueList& parts) const {
  Nodes found;
  for (const auto& child : kids()) {
    auto names = split(child->name());
    // The parts "zone" and 2 match "zone_2_a" but not "zone_20" or "a_zone_2". An empty list
    // matches every child.
    bool matches = names.size() >= parts.size();
    for (std::size_t i = 0; matches && i < parts.size(); ++i) matches = names[i] == parts[i].toString();
    if (matches) found.push_back(child);
  }
  return found;
}

Container::Clips Container::getChildrenByNameAndType(const std::string& part, const Class* type) const {
  Clips found;
  if (!type) return found;
  // The name search yields clips only, so other display nodes are left out even when the type
  // would fit them.
  for (const ClipPtr& clip : getChildrenByName(part)) {
    if (clip->isInstanceOf(*type)) found.push_back(clip);
  }
  return found;
}

bool Container::hasChildNameType(const std::string& name, const Class* type) const {
  if (!owner_ || !type) return false;
  // Compares the whole instance name, not one part of it, and accepts children that are not clips.
  DisplayObjectPtr child = owner_->getChildByName(name);
  return child && child->isInstanceOf(*type);
}

ClipPtr Container::clipNamedExactly(const std::string& name) const {
  // A child of that name that is not a clip counts as not found.
  return owner_ ? std::dynamic_pointer_cast<Clip>(owner_->getChildByName(name)) : nullptr;
}

ClipPtr Container::grab(const ValueList& values) const { return clipNamedExactly(constructName(values)); }

bool Container::belongsToOwner(const Nodes& list) const {
  // An empty list fails on purpose: the index searches below need at least one node to have an
  // answer.
  if (list.empty() || !owner_) return false;
  return std::all_of(list.begin(), list.end(), [&](const DisplayObjectPtr& n) { return n && n->parent() == owner_; });
}

int Container::getMaxIndex(const Nodes& list) const {
  if (!belongsToOwner(list)) {
    reportIncompatibleParameters(*this, "getMaxIndex");
    // 0 is also the index of the rearmost child, so the result alone does not tell an error from a
    // real position.
    return 0;
  }
  int index = 0;
  for (const auto& n : list) index = std::max(index, owner_->getChildIndex(n.get()));
  return index;
}

int Container::getMinIndex(const Nodes& list) const {
  if (!belongsToOwner(list)) {
    reportIncompatibleParameters(*this, "getMinIndex");
    return 0;
  }
  // Starts from the highest possible index and works down: with 8 children and nodes at 5 and 2 it
  // goes from 7 to 5 to 2.
  int index = owner_->numChildren() - 1;
  for (const auto& n : list) index = std::min(index, owner_->getChildIndex(n.get()));
  return index;
}

// ---- replacing ----

void Container::replaceChild(const DisplayObjectPtr& stage_elem, const std::shared_ptr<Entity>& memory_elem) {
  // All conditions are checked before anything changes, so a rejected call leaves the display list
  // as it was.
  if (!owner_ || !stage_elem || !memory_elem || stage_elem->parent() != owner_) {
    reportIncompatibleParameters(*this, "replaceChild");
    return;
  }
  // Only position and scale are carried over; rotation, visibility and instance name stay those of
  // memory_elem.
  memory_elem->setPosition(stage_elem->x(), stage_elem->y());
  memory_elem->setScaleX(stage_elem->scaleX());
  memory_elem->setScaleY(stage_elem->scaleY());
  // The index must be read while the placeholder is still a child. Removing it moves the later
  // children down by one, so adding at the same index fills the gap and keeps the stacking order.
  int index = owner_->getChildIndex(stage_elem.get());
  owner_->removeChild(stage_elem);
  // Shown as it is: not created again, no per-frame work.
  memory_elem->toCreate(false);
  owner_->addChildAt(memory_elem, index);
}

bool Container::replaceChildByType(const Class* type, const std::shared_ptr<Entity>& memory_elem) {
  // When several children match, only the rearmost one is replaced.
  ClipPtr placeholder = getChildByType(type);
  if (!placeholder) return false;
  replaceChild(placeholder, memory_elem);
  return true;
}

bool Container::replaceChildByName(const std::string& name, const std::shared_ptr<Entity>& memory_elem) {
  ClipPtr placeholder = clipNamedExactly(name);
  if (!placeholder) return false;
  replaceChild(placeholder, memory_elem);
  return true;
}

void Container::storeEach(const runtime::Value& items, const runtime::Class* type) {
  if (auto list = items.asArray()) {
    // Lists may nest to any depth; the type filter goes along unchanged.
    for (const auto& item : list->items) storeEach(item, type);
    return;
  }
  Entity* entity = owner();
  if (!entity) return;
  DisplayObjectPtr child =
      items.isText() ? warnings::ErrorHandler::getChildByName(*entity, items.toString()) : items.as<DisplayObject>();
  // Covers a value that is no display node as well as a node with another parent, including a
  // grandchild.
  if (!child || child->parent() != entity) return;
  if (type && !child->isInstanceOf(*type)) return;
  // A second child with the same name takes the place of the first.
  children[child->name()] = child;
}

int Container::storeChildren(const runtime::Value& items, const runtime::Class* type) {
  // Counting map entries leaves out names already kept: if the map holds 3 and two children are
  // stored, one under a known name, it grows to 4 and the answer is 1.
  const std::size_t before = children.size();
  storeEach(items, type);
  return static_cast<int>(children.size() - before);
}

}  // namespace game_engine::entity
