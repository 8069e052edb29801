#pragma once

#include <string>

#include "runtime/core/Value.h"

namespace game_engine::callback {

// Everything that takes callbacks by type name: entities, item functionalities, clones.
class ICallBack {
 public:
  virtual ~ICallBack() = default;
  // `func` is a function or nested lists of functions.
  virtual void addCB(const std::string& type, const runtime::Value& func, const runtime::Value& info = runtime::Value::null(),
                     bool lock = false) = 0;
  // Without a function the whole list of the type goes (unless it holds a locked function).
  virtual void removeCB(const std::string& type, const runtime::Value& func = runtime::Value::null()) = 0;
};

}  // namespace game_engine::callback
