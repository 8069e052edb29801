/*
 * Checks size and nesting before building the JSON tree, then keeps only its string members.
 */
#include "runtime/services/PreferencesText.h"

#include <nlohmann/json.hpp>

#include "runtime/json/JsonLocator.h"

namespace runtime::services {

Result<std::map<std::string, std::string>> PreferencesText::parse(const std::string& text) {
  if (text.size() > kMaxBytes) return Failure{"larger than " + std::to_string(kMaxBytes) + " bytes"};
  if (JsonLocator::firstTooDeep(text)) return Failure{"nested deeper than " + std::to_string(JsonLocator::kMaxDepth) + " levels"};
  // With exceptions off, malformed text yields a discarded value, which the object check below
  // also refuses.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return Failure{"not a JSON object"};
  if (JsonLocator::firstDuplicateKey(text)) return Failure{"a key is given twice"};
  std::map<std::string, std::string> values;
  // Other kinds are skipped, not refused: {"a":"1","b":2} gives just a.
  for (const auto& [key, value] : parsed.items())
    if (value.is_string()) values[key] = value.get<std::string>();
  return values;
}

}  // namespace runtime::services
