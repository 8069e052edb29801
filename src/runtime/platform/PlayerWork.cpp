#include "runtime/platform/PlayerWork.h"

#include <set>

namespace runtime {

namespace {
std::set<std::string>& kept() {
  static std::set<std::string> at_stake;
  return at_stake;
}
}  // namespace

void PlayerWork::setAtStake(const std::string& what, bool at_stake) {
  if (at_stake) kept().insert(what);
  else kept().erase(what);
}

bool PlayerWork::atStake() { return !kept().empty(); }

void PlayerWork::clear() { kept().clear(); }

}  // namespace runtime
