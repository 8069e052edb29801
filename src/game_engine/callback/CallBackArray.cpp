#include "game_engine/callback/CallBackArray.h"

#include <algorithm>

namespace game_engine::callback {

using runtime::FunctionPtr;
using runtime::Value;
using runtime::ValueList;

void forEachFunction(const Value& funcs, const std::function<void(const FunctionPtr&)>& visit) {
  if (auto f = funcs.asFunction()) {
    visit(f);
    return;
  }
  if (auto list = funcs.asArray()) {
    // A copy: a visit may change the list it came from.
    ValueList items = list->items;
    for (const Value& item : items) forEachFunction(item, visit);
  }
}

CallBackArray::CallBackArray(const ValueList& funcs) {
  for (const Value& f : funcs) add(f);
}

void CallBackArray::add(const Value& funcs, const Value& info, bool lock) {
  forEachFunction(funcs, [&](const FunctionPtr& f) { addOne(f, info, lock); });
}

void CallBackArray::remove(const Value& funcs) {
  forEachFunction(funcs, [&](const FunctionPtr& f) { removeOne(f); });
}

void CallBackArray::addOne(const FunctionPtr& f, const Value& info, bool lock) {
  // Only the function's first registration decides whether this one is a repeat.
  auto first = std::find_if(_func_list.begin(), _func_list.end(), [&](const Registration& r) { return r.func->sameAs(*f); });
  if (first != _func_list.end() && first->info.looseEquals(info)) return;
  _func_list.push_back({f, info});
  if (lock) _locked_funcs.push_back(f);
}

bool CallBackArray::isLocked(const runtime::Function& f) const {
  return std::any_of(_locked_funcs.begin(), _locked_funcs.end(), [&](const FunctionPtr& l) { return l->sameAs(f); });
}

void CallBackArray::removeOne(const FunctionPtr& f) {
  if (isLocked(*f)) return;
  auto first = std::find_if(_func_list.begin(), _func_list.end(), [&](const Registration& r) { return r.func->sameAs(*f); });
  if (first != _func_list.end()) _func_list.erase(first);
}

bool CallBackArray::call(const ValueList& args) { return callWithInfo(Value::null(), nullptr, args); }

bool CallBackArray::callWithInfo(const Value& info, const Matching& matching, const ValueList& args) {
  bool result = true;
  // By position, re-reading the length: callbacks appended during the walk are visited, and a
  // removal moves the later ones down.
  for (std::size_t i = 0; i < _func_list.size(); ++i) {
    Registration r = _func_list[i];
    if (!info.isNullish() && matching && !matching(r.info, info)) continue;
    Value answer = r.func->call(args);
    if (!answer.isNullish() && answer.isFalseLike()) result = false;
  }
  return result;
}

}  // namespace game_engine::callback
