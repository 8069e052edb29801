#include "runtime/services/PreferencesText.h"

#include <nlohmann/json.hpp>

#include "runtime/json/JsonLocator.h"

namespace runtime::services {

std::optional<std::map<std::string, std::string>> PreferencesText::parse(const std::string& text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  if (JsonLocator::firstTooDeep(text)) {
    error = "nested deeper than " + std::to_string(JsonLocator::kMaxDepth) + " levels";
    return std::nullopt;
  }
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  if (JsonLocator::firstDuplicateKey(text)) {
    error = "a key is given twice";
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : parsed.items())
    if (value.is_string()) values[key] = value.get<std::string>();
  return values;
}

}  // namespace runtime::services
