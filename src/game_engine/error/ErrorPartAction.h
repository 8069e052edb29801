/*
 * Supplies the middle of an error sentence, the verb with its optional complement, which
 * ErrorMessage places right after the subject.
 */
#pragma once

#include <optional>

#include "game_engine/error/ErrorPart.h"

namespace game_engine::error {

// What the subject does: a verb and, optionally, its complement.
class ErrorPartAction : public ErrorPart {
 public:
  // These texts carry no spaces of their own at the ends, because msg puts a separator before
  // each.
  static inline const std::string VERB_EXPECTS = "expects";
  static inline const std::string VERB_HAS = "has";
  static inline const std::string VERB_IS_ABSTRACT = "is abstract";
  static inline const std::string VERB_IMPLEMENTS_SINGLETON = "implements singleton";
  static inline const std::string COMP_CHILD = "a child";
  static inline const std::string COMP_METHOD = "a method";
  static inline const std::string COMP_COMPONENT_PARAMETER = "a component parameter";

  explicit ErrorPartAction(std::string verb, std::optional<std::string> comp = std::nullopt)
      : verb(std::move(verb)), comp(std::move(comp)) {}

  // For example, "has" with "a method" gives " has a method", while "is abstract" alone gives " is
  // abstract" with nothing trailing.
  std::string msg() const override { return SEPARATOR + verb + (comp ? SEPARATOR + *comp : std::string()); }

  std::string verb;
  std::optional<std::string> comp;
};

}  // namespace game_engine::error
