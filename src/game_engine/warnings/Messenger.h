#pragma once

#include <string>

#include "runtime/core/Value.h"

namespace game_engine::warnings {

// Informational console lines. The static `show` prints the engine's own messages, the very
// first of them after a line of hyphens that sets the engine's output apart; an instance
// prints the messages of a named sender (a service) and never prints the hyphens.
// C++ cannot have a static and a member function of the same name and parameters, so the
// instance's `show` is spelt `say`.
class Messenger {
 public:
  static inline const std::string BEFORE_FIRST_MESSAGE = "------------------------";
  static inline const std::string ENGINE_MESSAGE_HEADER = "Engine";
  static inline const std::string MESSAGE_TAG = "] Message: ";
  // Whether no engine message has been printed yet in this run.
  static bool& first_message();

  explicit Messenger(std::string from) : _from(std::move(from)) {}

  const std::string& from() const { return _from; }

  template <class... A>
  static void show(const A&... values) {
    showValues(runtime::ValueList{runtime::Value(values)...});
  }
  static void showValues(const runtime::ValueList& values);

  template <class... A>
  void say(const A&... values) const {
    sayValues(runtime::ValueList{runtime::Value(values)...});
  }
  void sayValues(const runtime::ValueList& values) const;

 private:
  static void print(const std::string& from, const runtime::ValueList& values);

  std::string _from;
};

}  // namespace game_engine::warnings
