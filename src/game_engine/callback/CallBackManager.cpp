/*
 * Keeps one shared callback list per type name in a map and routes adding, removing and calling to
 * the list found there. A type must be declared before callbacks are added, because a name missing
 * from the map is silently ignored. Declaring or dropping a type moves the revision on, which
 * tells the holder of a shared list to fetch it again.
 */
#include "game_engine/callback/CallBackManager.h"

namespace game_engine::callback {

using runtime::Value;
using runtime::ValueList;

namespace {
// Walks nested lists depth first and skips elements that are neither text nor list.
void forEachText(const Value& types, const std::function<void(const std::string&)>& visit) {
  if (types.isText()) {
    visit(types.toString());
  } else if (auto list = types.asArray()) {
    for (const Value& item : list->items) forEachText(item, visit);
  }
}
}  // namespace

CallBackManager::CallBackManager(const ValueList& types) {
  for (const Value& t : types) addTypes(t);
}

void CallBackManager::addTypes(const Value& types) {
  // try_emplace leaves the list of an already declared type untouched.
  forEachText(types, [this](const std::string& t) { if (_col.count(t)) return;
    _col.emplace(t, std::make_shared<CallBackArray>());
    ++revision_; });
}

void CallBackManager::addCB(const std::string& type, const Value& funcs, const Value& info, bool lock) {
  auto it = _col.find(type);
  if (it != _col.end()) it->second->add(funcs, info, lock);
}

void CallBackManager::removeCB(const std::string& type, const Value& funcs) {
  auto it = _col.find(type);
  if (it == _col.end()) return;
  // Removing given functions keeps the type declared even when its list ends up empty, so the
  // revision stays as it is.
  if (!funcs.isNullish()) {
    it->second->remove(funcs);
  } else if (!it->second->hasLock()) {
    _col.erase(it);
    ++revision_;
  }
}

bool CallBackManager::callArgs(const std::string& type, const ValueList& args) {
  // With a null info the matching is not consulted, so passing none is fine and every registration
  // is called.
  return callWithInfoArgs(type, Value::null(), nullptr, args);
}

bool CallBackManager::callWithInfoArgs(const std::string& type, const Value& info,
                                       const CallBackArray::Matching& matching, const ValueList& args) {
  auto it = _col.find(type);
  if (it == _col.end()) return true;
  // A callback may drop this very type (an entity switching its awareness off from a delayed
  // call): the walk keeps its list alive and finishes it.
  std::shared_ptr<CallBackArray> walked = it->second;
  return walked->callWithInfo(info, matching, args);
}

std::shared_ptr<CallBackArray> CallBackManager::sharedList(const std::string& type) const {
  auto it = _col.find(type);
  return it == _col.end() ? nullptr : it->second;
}

const CallBackArray* CallBackManager::list(const std::string& type) const {
  auto it = _col.find(type);
  return it == _col.end() ? nullptr : it->second.get();
}

}  // namespace game_engine::callback
