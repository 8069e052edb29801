#pragma once

#include <memory>
#include <string>

#include "runtime/core/Object.h"

namespace game_engine::error {

// The object an error talks about. Errors are read at once by GameError, so holding the
// object for that short while is harmless.
using ObjectRef = std::shared_ptr<const runtime::Object>;

// A piece of an error sentence. Each piece carries its own leading space, so pieces can be
// joined without thinking about spacing.
class ErrorPart {
 public:
  static inline const std::string SEPARATOR = " ";
  static inline const std::string QUOTE = "\"";

  virtual ~ErrorPart() = default;
  virtual std::string msg() const { return ""; }

 protected:
  static std::string quote(const std::string& name) { return QUOTE + name + QUOTE; }
  // The qualified class name of an object ("null" when there is none).
  static std::string classNameOf(const runtime::Object* object);
  static std::string classNameOf(const runtime::Class* type);
};

}  // namespace game_engine::error
