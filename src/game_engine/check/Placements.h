#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/content/ContentRules.h"

namespace game_engine::check {

// Reading a library's placements the way the content rules need them.
class Placements {
 public:
  // Each placement of the symbol once: the keyframe that first says what it shows.
  static std::vector<const runtime::PlacementDef*> of(const runtime::SymbolDef& symbol);
  // The placements of the symbol that make a subclass of `base`.
  static std::vector<const runtime::PlacementDef*> making(const runtime::RuleContext& context, const runtime::SymbolDef& symbol,
                                                          const runtime::Class& base);
  // Every library symbol that makes a subclass of `base`.
  static std::vector<const runtime::SymbolDef*> symbolsMaking(const runtime::RuleContext& context, const runtime::Class& base);
  // An editor-set parameter as written, or null.
  static const runtime::Value* param(const runtime::PlacementDef& p, const std::string& name);
  static std::string paramPath(const runtime::PlacementDef& p, const std::string& name);
  // The frames [first, last] a placement of this id stands on, from its keyframes.
  static std::pair<int, int> span(const runtime::SymbolDef& symbol, int id);
  // The first placement of the symbol with that instance name, or null.
  static const runtime::PlacementDef* named(const runtime::SymbolDef& symbol, const std::string& name);
  // A name with each whole-number part written "#": "cat_2" reads "cat_#".
  static std::string pattern(const std::string& name);
  // The numbers of the whole-number parts, in order.
  static std::vector<std::string> numberParts(const std::string& name);
  // A whole number from 1 up to `limit` as written (digits or a JSON number); none for anything
  // else, however large, so hostile values are never converted out of range.
  static std::optional<uint32_t> wholeNumber(const std::string& digits, uint32_t limit = kLargestId);
  static std::optional<uint32_t> wholeNumber(const runtime::Value& value, uint32_t limit = kLargestId);
  static constexpr uint32_t kLargestId = 1000000000;
  // A pattern with "#" replaced by the numbers given, then by "N".
  static std::string fill(const std::string& pattern, const std::vector<std::string>& numbers);
};

}  // namespace game_engine::check
