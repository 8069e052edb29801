#pragma once

#include <map>
#include <memory>
#include <string>

#include "game_engine/callback/CallBackArray.h"

namespace game_engine::callback {

// Named callback lists. A type is declared when it has a list; callbacks for undeclared types
// are ignored and calling an undeclared type answers true.
class CallBackManager {
 public:
  // Each type is a text or nested lists of texts.
  explicit CallBackManager(const runtime::ValueList& types = {});

  void addTypes(const runtime::Value& types);
  bool isDeclared(const std::string& type) const { return _col.count(type) > 0; }
  void addCB(const std::string& type, const runtime::Value& funcs, const runtime::Value& info = runtime::Value::null(),
             bool lock = false);
  // With functions: removes each. Without: drops the type's list and declaration, unless the
  // list holds a locked function.
  void removeCB(const std::string& type, const runtime::Value& funcs = runtime::Value::null());

  bool callArgs(const std::string& type, const runtime::ValueList& args);
  template <class... A>
  bool call(const std::string& type, A&&... args) {
    return callArgs(type, runtime::ValueList{runtime::Value(std::forward<A>(args))...});
  }
  // With a null info this is `call`; otherwise only registrations whose stored info matches.
  bool callWithInfoArgs(const std::string& type, const runtime::Value& info, const CallBackArray::Matching& matching,
                        const runtime::ValueList& args);
  template <class... A>
  bool callWithInfo(const std::string& type, const runtime::Value& info, const CallBackArray::Matching& matching,
                    A&&... args) {
    return callWithInfoArgs(type, info, matching, runtime::ValueList{runtime::Value(std::forward<A>(args))...});
  }

  // The list of a declared type, null otherwise.
  const CallBackArray* list(const std::string& type) const;
  // The same, shared: a caller that keeps it must check `revision` before using it again.
  std::shared_ptr<CallBackArray> sharedList(const std::string& type) const;
  // Moves on whenever a type is declared or dropped.
  uint64_t revision() const { return revision_; }

 private:
  std::map<std::string, std::shared_ptr<CallBackArray>> _col;
  uint64_t revision_ = 0;
};

}  // namespace game_engine::callback
