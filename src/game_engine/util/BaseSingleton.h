#pragma once

#include <memory>

#include "runtime/core/Class.h"

namespace game_engine::util {

// The base of the engine's singletons. One flag, shared by every singleton class, is set
// except while an accessor makes its instance; a constructor that finds it set was called
// other than from its accessor (and reports the singleton error).
class BaseSingleton : public runtime::Object {
  RT_OBJECT(BaseSingleton, runtime::Object)

 protected:
  static void lock();
  static void unLock();
  static bool isLocked();

  // For a `singleton` accessor: makes the instance into `slot` on first use, with the flag
  // cleared while it is constructed.
  template <class T>
  static std::shared_ptr<T> singletonIn(std::shared_ptr<T>& slot) {
    if (!slot) {
      unLock();
      slot = runtime::make<T>();
      lock();
    }
    return slot;
  }
};

}  // namespace game_engine::util
