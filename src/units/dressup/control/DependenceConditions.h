#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace units::dressup::control {

// The recorded conditions of items that exist only together with a parent item. A condition
// is [parent ids, child ids, further child ids ...]; processing turns each into the children
// of each of its parents, the later condition of a parent replacing the earlier.
class DependenceConditions {
 public:
  using IdList = std::vector<uint32_t>;
  using Condition = std::vector<IdList>;
  // Parent item id (as text) to the ids of its child items.
  using Map = std::map<std::string, std::vector<uint32_t>>;

  void add(const Condition& condition) { _item_existance_arr.push_back(condition); }

  // Writes every recorded condition, in order, into `map`, and keeps the processed pairs.
  void applyTo(Map& map);

  const std::vector<Condition>& conditions() const { return _item_existance_arr; }
  const std::vector<std::pair<IdList, IdList>>& tuples() const { return _exist_tuples; }

 private:
  std::vector<Condition> _item_existance_arr;
  std::vector<std::pair<IdList, IdList>> _exist_tuples;
};

}  // namespace units::dressup::control
