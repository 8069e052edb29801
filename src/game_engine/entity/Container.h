#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_engine/util/NameParts.h"
#include "runtime/display/Clip.h"

namespace game_engine::entity {

class Entity;

// Queries over one entity's direct children (back to front, index 0 first). Instance names are
// parts joined with "_"; most queries match one whole part ("zone_2" has the parts "zone" and
// "2", not "zon"), and the parts that read as whole numbers are id parts.
class Container : public runtime::Object {
  RT_OBJECT(Container, runtime::Object)

  static inline const std::string& NAME_SEP = util::NameParts::SEPARATOR;
  using Nodes = std::vector<runtime::DisplayObjectPtr>;
  using Clips = std::vector<runtime::ClipPtr>;

  Container() = default;
  explicit Container(Entity* owner) : owner_(owner) {}

  // ---- names ----
  static std::string constructName(const runtime::ValueList& values);
  // A display node's instance name or a text, split at "_"; nothing for anything else.
  static std::optional<std::vector<std::string>> getNameParts(const runtime::Value& node_or_text);
  static std::vector<int32_t> getIdParts(const runtime::Value& node_or_text);
  static bool hasTag(const runtime::Value& node_or_text, const std::string& tag);
  // A clip or nested lists of clips.
  static void makeVisible(const runtime::Value& clips, bool with_play = false);
  static void makeInvisible(const runtime::Value& clips);
  // Invisible (alpha 0 by default) boxes that widen the area the clips answer to the pointer.
  static void addBoundingBox(const runtime::Value& clips, double alpha = 0, uint32_t colour = 0xFF0000);

  // ---- queries ----
  // Null when the class is not a clip class, names no class, or no child matches.
  runtime::ClipPtr getChildByType(const runtime::Class* type) const;
  runtime::ClipPtr getChildByType(const std::string& qualified_name) const;
  Nodes getChildrenByType(const runtime::Class* type) const;
  // Through children that are entities only: the matches inside a child, then the child.
  Nodes getChildrenByTypeRecursively(const runtime::Class* type) const;
  int getNumChildrenType(const runtime::Class* type) const;
  runtime::ClipPtr getChildbyName(const std::string& part) const;
  // With `consec`: exactly name_si, name_(si+1), ... up to the first missing number.
  Clips getChildrenByName(const std::string& part, bool consec = false, int si = 1) const;
  Nodes getChildrenByPrefix(const runtime::ValueList& parts = {}) const;
  Clips getChildrenByNameAndType(const std::string& part, const runtime::Class* type) const;
  bool hasChildNameType(const std::string& name, const runtime::Class* type) const;
  runtime::ClipPtr grab(const runtime::ValueList& values) const;
  int getMaxIndex(const Nodes& list) const;
  int getMinIndex(const Nodes& list) const;

  template <class T>
  std::shared_ptr<T> getChildByType() const {
    return std::dynamic_pointer_cast<T>(getChildByType(&T::classInfo()));
  }

  // ---- replacing a placeholder by a kept entity ----
  void replaceChild(const runtime::DisplayObjectPtr& stage_elem, const std::shared_ptr<Entity>& memory_elem);
  bool replaceChildByType(const runtime::Class* type, const std::shared_ptr<Entity>& memory_elem);
  bool replaceChildByName(const std::string& name, const std::shared_ptr<Entity>& memory_elem);

  // ---- children kept by name ----
  // Keeps children of the owning entity in `children` under their instance names: a child, an
  // instance name (a checked lookup, so a missing name is fatal) or nested lists of them. Children
  // of another parent, and with a class those not of it, are skipped. Answers how many entries
  // the map gained.
  int storeChildren(const runtime::Value& items, const runtime::Class* type = nullptr);

  Entity* owner() const { return owner_; }
  // Children kept by name by the checked lookups that store them.
  std::map<std::string, runtime::DisplayObjectPtr> children;

 private:
  const Nodes& kids() const;
  runtime::ClipPtr clipNamedExactly(const std::string& name) const;
  bool belongsToOwner(const Nodes& list) const;
  void storeEach(const runtime::Value& items, const runtime::Class* type);

  Entity* owner_ = nullptr;
};

}  // namespace game_engine::entity
