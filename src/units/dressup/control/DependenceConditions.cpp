/*
 * Flattens the child lists of each recorded condition into one list and stores it under every
 * parent id, replacing what the map held for that parent.
 */
#include "units/dressup/control/DependenceConditions.h"

namespace units::dressup::control {

void DependenceConditions::applyTo(Map& map) {
  // Starting from an empty list keeps a repeated call from doubling the pairs.
  _exist_tuples.clear();
  for (const auto& condition : _item_existance_arr) {
    if (condition.empty()) continue;
    IdList children;
    for (std::size_t i = 1; i < condition.size(); ++i) children.insert(children.end(), condition[i].begin(), condition[i].end());
    for (uint32_t parent : condition.front()) map[std::to_string(parent)] = children;
    _exist_tuples.emplace_back(condition.front(), children);
  }
}

}  // namespace units::dressup::control
