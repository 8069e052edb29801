#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/core/Function.h"

namespace game_engine::util {

// A key compared by identity: objects by address (held weakly, so a record never keeps its
// source alive), functions as the runtime compares them (a bound method by object and method;
// they are held, as they hold their own objects weakly), texts, numbers and booleans by value.
class DictionaryKey {
 public:
  DictionaryKey(const runtime::Value& v);

  // The key as a value; an object that is gone reads as null.
  runtime::Value value() const;
  bool operator==(const DictionaryKey& other) const;
  // An object key whose object is gone.
  bool expired() const { return address_ && !function_ && object_.expired(); }
  std::size_t hash() const { return hash_; }

  struct Hash {
    std::size_t operator()(const DictionaryKey& k) const { return k.hash_; }
  };

 private:
  runtime::Value plain_;                 // texts, numbers, booleans, null
  runtime::FunctionPtr function_;        // functions
  std::weak_ptr<runtime::Object> object_;  // other objects
  const void* address_ = nullptr;
  std::size_t hash_ = 0;
};

}  // namespace game_engine::util
