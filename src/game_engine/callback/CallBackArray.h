#pragma once

#include <functional>
#include <vector>

#include "runtime/core/Function.h"

namespace game_engine::callback {

// An ordered list of callbacks, each registered with an optional info value. Calling walks the
// list by position and re-reads its length at every step, so callbacks may add or remove
// callbacks of the same list while it is being called.
class CallBackArray {
 public:
  // Compares a registration's stored info with the info a call was made with.
  using Matching = std::function<bool(const runtime::Value& stored, const runtime::Value& given)>;

  struct Registration {
    runtime::FunctionPtr func;
    runtime::Value info;
  };

  CallBackArray() = default;
  explicit CallBackArray(const runtime::ValueList& funcs);

  // `funcs`: a function or nested lists of functions; other elements are skipped.
  void add(const runtime::Value& funcs, const runtime::Value& info = runtime::Value::null(), bool lock = false);
  void remove(const runtime::Value& funcs);
  // True unless some callback returned a false-like value (nothing and null do not count).
  bool call(const runtime::ValueList& args = {});
  bool callWithInfo(const runtime::Value& info, const Matching& matching, const runtime::ValueList& args = {});
  bool hasLock() const { return !_locked_funcs.empty(); }

  const std::vector<Registration>& registrations() const { return _func_list; }

 private:
  void addOne(const runtime::FunctionPtr& f, const runtime::Value& info, bool lock);
  void removeOne(const runtime::FunctionPtr& f);
  bool isLocked(const runtime::Function& f) const;

  std::vector<Registration> _func_list;
  std::vector<runtime::FunctionPtr> _locked_funcs;
};

// Calls `visit` for every function of a function or nested lists of functions, in order,
// depth first; other elements are skipped.
void forEachFunction(const runtime::Value& funcs, const std::function<void(const runtime::FunctionPtr&)>& visit);

}  // namespace game_engine::callback
