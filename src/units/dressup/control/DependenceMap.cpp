/*
 * Answers lookups in the parent-to-children table, for one parent or for all parents at once.
 */
#include "units/dressup/control/DependenceMap.h"

#include "runtime/core/Class.h"

namespace units::dressup::control {

RT_REGISTER(DependenceMap, "units.dressup.control")

const std::vector<uint32_t>& DependenceMap::childrenOf(uint32_t parent_id) const {
  // The result is a reference, so a missing parent needs an empty list that outlives the call.
  static const std::vector<uint32_t> none;
  auto found = children.find(std::to_string(parent_id));
  return found == children.end() ? none : found->second;
}

// A child listed under two parents appears twice.
std::vector<uint32_t> DependenceMap::allChildren() const {
  std::vector<uint32_t> all;
  for (const auto& [parent, ids] : children) all.insert(all.end(), ids.begin(), ids.end());
  return all;
}

}  // namespace units::dressup::control
