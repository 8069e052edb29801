#pragma once

#include "game_engine/error/ErrorPart.h"

namespace runtime {
class Class;
}

namespace game_engine::error {

// What the thing in question is called or what it is: a name (or a text its name contains)
// and a class. Empty texts and a null class count as not set.
class ErrorPartProperties : public ErrorPart {
 public:
  static inline const std::string NAMED = " named ";
  static inline const std::string CONTAINING = " containing string ";
  static inline const std::string IN_ITS_NAME = " in its name";
  static inline const std::string AND = " and";
  static inline const std::string WITH_TYPE = " with type ";

  explicit ErrorPartProperties(std::string name = {}, std::string contained_name = {},
                               const runtime::Class* type = nullptr)
      : name(std::move(name)), contained_name(std::move(contained_name)), type(type) {}

  std::string msg() const override;

  std::string name;
  std::string contained_name;
  const runtime::Class* type;
};

}  // namespace game_engine::error
