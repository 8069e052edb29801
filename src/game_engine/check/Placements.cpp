/*
 * Answers the questions the content rules ask about placements: which ones a symbol holds, what
 * they make, how long they stand and how their names are built. The list functions rest on the one
 * that returns each id once, while the frame span reads all keyframes, since a placement may be
 * continued in later ones. Results point into the definition passed in, so it must outlive them
 * and stay unchanged. Names are split at underscores, which is what lets a pattern and its numbers
 * be taken apart and joined again.
 */
#include "game_engine/check/Placements.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "runtime/json/JsonLocator.h"

namespace game_engine::check {

using runtime::PlacementDef;
using runtime::SymbolDef;

namespace {

std::vector<std::string> partsOf(const std::string& name) {
  std::vector<std::string> parts;
  std::stringstream in(name);
  std::string part;
  while (std::getline(in, part, '_')) parts.push_back(part);
  return parts;
}

// The empty test is needed because all_of is true for an empty range. Signs and decimal points are
// not digits, so "-1" fails.
bool isNumber(const std::string& part) { return !part.empty() && std::all_of(part.begin(), part.end(), ::isdigit); }

}  // namespace

std::vector<const PlacementDef*> Placements::of(const SymbolDef& symbol) {
  std::vector<const PlacementDef*> out;
  std::set<int> seen;
  for (const auto& key : symbol.frames) {
    for (const PlacementDef& p : key.placements) {
      // insert reports whether the id was new, so later keyframes of the same id are passed over.
      if (seen.insert(p.state.id).second) out.push_back(&p);
    }
  }
  return out;
}

std::vector<const PlacementDef*> Placements::making(const runtime::RuleContext& context, const SymbolDef& symbol,
                                                    const runtime::Class& base) {
  std::vector<const PlacementDef*> out;
  for (const PlacementDef* p : of(symbol)) {
    if (p->kind == PlacementDef::Kind::Symbol && context.makes(p->symbol, base)) out.push_back(p);
  }
  return out;
}

std::vector<const SymbolDef*> Placements::symbolsMaking(const runtime::RuleContext& context, const runtime::Class& base) {
  std::vector<const SymbolDef*> out;
  for (const auto& [name, symbol] : context.def.symbols) {
    if (context.makes(name, base)) out.push_back(&symbol);
  }
  return out;
}

const runtime::Value* Placements::param(const PlacementDef& p, const std::string& name) {
  for (const auto& [key, value] : p.params) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::string Placements::paramPath(const PlacementDef& p, const std::string& name) {
  return runtime::JsonLocator::memberPath(runtime::JsonLocator::memberPath(p.path, "params"), name);
}

// An id that no keyframe mentions gives {0, 0}.
std::pair<int, int> Placements::span(const SymbolDef& symbol, int id) {
  int first = 0, last = 0;
  for (const auto& key : symbol.frames) {
    for (const PlacementDef& p : key.placements) {
      if (p.state.id != id) continue;
      if (first == 0) first = p.frame;
      // The last frame is inclusive: a keyframe at 5 lasting 3 frames ends at 7. A duration of 0
      // counts as one frame, and max keeps the furthest end seen.
      last = std::max(last, p.frame + std::max(1, p.duration) - 1);
    }
  }
  return {first, last};
}

const PlacementDef* Placements::named(const SymbolDef& symbol, const std::string& name) {
  for (const PlacementDef* p : of(symbol)) {
    if (p->hasName && p->name == name) return p;
  }
  return nullptr;
}

std::string Placements::pattern(const std::string& name) {
  std::string out;
  for (const std::string& part : partsOf(name)) out += (out.empty() ? "" : "_") + (isNumber(part) ? std::string("#") : part);
  return out;
}

std::vector<std::string> Placements::numberParts(const std::string& name) {
  std::vector<std::string> numbers;
  for (const std::string& part : partsOf(name)) {
    if (isNumber(part)) numbers.push_back(part);
  }
  return numbers;
}

std::optional<uint32_t> Placements::wholeNumber(const std::string& digits, uint32_t limit) {
  // The length is limited before converting, because stoull throws on a number too large for it;
  // ten digits always fit in 64 bits.
  if (!isNumber(digits) || digits.size() > 10) return std::nullopt;
  uint64_t n = std::stoull(digits);
  if (n < 1 || n > limit) return std::nullopt;
  return static_cast<uint32_t>(n);
}

std::optional<uint32_t> Placements::wholeNumber(const runtime::Value& value, uint32_t limit) {
  if (!value.isNumber() || !value.isInteger()) return std::nullopt;
  double d = value.toNumber();
  // Written as a negated range test so that NaN, which fails every comparison, is refused before
  // the cast.
  if (!(d >= 1 && d <= limit)) return std::nullopt;
  return static_cast<uint32_t>(d);
}

std::string Placements::fill(const std::string& pattern, const std::vector<std::string>& numbers) {
  std::string out;
  std::size_t next = 0;
  for (char c : pattern) {
    // "cat_#" with the number "7" becomes "cat_7", and with no number left "cat_N".
    if (c == '#') out += next < numbers.size() ? numbers[next++] : "N";
    else out += c;
  }
  return out;
}

}  // namespace game_engine::check
