#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Class.h"

namespace units::dressup::control {

// Which items exist only together with a parent item: parent item id (as text) to the ids of
// its child items. It is an object so that the registry can hold it under "btn_states".
class DependenceMap : public runtime::Object {
  RT_OBJECT(DependenceMap, runtime::Object)

  DependenceMap() = default;
  explicit DependenceMap(std::map<std::string, std::vector<uint32_t>> children) : children(std::move(children)) {}

  // The child ids listed under a parent id; empty when none are.
  const std::vector<uint32_t>& childrenOf(uint32_t parent_id) const;
  // Every child id of every parent, parents in the map's order.
  std::vector<uint32_t> allChildren() const;

  std::map<std::string, std::vector<uint32_t>> children;
};

using DependenceMapPtr = std::shared_ptr<DependenceMap>;

}  // namespace units::dressup::control
