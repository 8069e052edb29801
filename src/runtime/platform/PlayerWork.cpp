/*
 * Keeps a set of names for the current player; work is at stake while the set is not empty.
 */
#include "runtime/platform/PlayerWork.h"

#include <set>
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct WorkAtStake {
  std::set<std::string> what;
};
std::set<std::string>& kept() { return Player::current().attached<WorkAtStake>().what; }
}  // namespace

void PlayerWork::setAtStake(const std::string& what, bool at_stake) {
  // A name marked twice still goes with one erase.
  if (at_stake) kept().insert(what);
  else kept().erase(what);
}

bool PlayerWork::atStake() { return !kept().empty(); }

void PlayerWork::clear() { kept().clear(); }

}  // namespace runtime
