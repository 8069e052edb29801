/*
 * Turns a flat JSON object into typed settings and answers lookups by key. Each stored value keeps
 * the kind the file gave it, and override() reads a command-line text according to that kind, so
 * the file has to be parsed before overrides are applied. Faults in loading and parsing are added
 * to the caller's error list, while override() answers with a Failure. The finished object goes to
 * install() and is read back through current().
 */
#include "runtime/content/Settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "runtime/content/ContentNode.h"

namespace runtime {

namespace {
Settings& installed() {
  static Settings settings;
  return settings;
}
}  // namespace

Settings Settings::load(const std::string& path, const std::string& file_name, ContentErrors& errors) {
  std::error_code ec;
  // With the error code passed in, exists() does not throw; a path that cannot be checked counts
  // as missing too.
  if (!std::filesystem::exists(path, ec)) return Settings();
  try {
    ContentSource source = ContentSource::read(path, file_name);
    return parse(source, errors);
  } catch (const ContentError& e) {
    errors.push_back(e);
    return Settings();
  }
}

Settings Settings::parse(const std::string& text, const std::string& file_name, ContentErrors& errors) {
  try {
    return parse(ContentSource(file_name, text), errors);
  } catch (const ContentError& e) {
    errors.push_back(e);
    return Settings();
  }
}

Settings Settings::parse(const ContentSource& source, ContentErrors& errors) {
  Settings s;
  ContentNode root(source, source.root(), "");
  try {
    for (const auto& [key, node] : root.members()) {
      const nlohmann::json& j = node.json();
      // A value of any other kind is reported and skipped, and the loop goes on, so one bad entry
      // costs only itself.
      if (j.is_string()) s.values_[key] = Value(j.get<std::string>());
      else if (j.is_number()) s.values_[key] = Value(j.get<double>());
      else if (j.is_boolean()) s.values_[key] = Value(j.get<bool>());
      else errors.push_back(node.error("expected a text, a number or true/false, found " + ContentNode::kindOf(j)));
    }
  } catch (const ContentError& e) {
    // Entries stored before the throw are kept and returned.
    errors.push_back(e);
  }
  return s;
}

const std::map<std::string, Value>& Settings::runtimeSettings() {
  static const std::map<std::string, Value> settings = {
      {"HEADLESS_NETWORK", Value(false)}, {"WINDOW_TITLE", Value(std::string())}, {"FONT_VAG_ROUNDED", Value(std::string())}};
  return settings;
}

Result<void> Settings::override(const std::string& key, const std::string& text) {
  // Copied in first so that an undeclared runtime setting has a kind to check against:
  // HEADLESS_NETWORK starts as false, so it takes only "true" or "false".
  if (!values_.count(key) && runtimeSettings().count(key)) values_[key] = runtimeSettings().at(key);
  auto it = values_.find(key);
  if (it == values_.end()) {
    std::string known;
    for (const auto& [k, v] : values_) known += (known.empty() ? "" : ", ") + k;
    return Failure{"unknown setting '" + key + "'" + (known.empty() ? " (there are no settings)" : " (settings: " + known + ")")};
  }
  if (it->second.isNumber()) {
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves end at 'p' and is
    // refused.
    if (text.empty() || *end != '\0') {
      return Failure{"setting '" + key + "' is a number, not '" + text + "'"};
    }
    // strtod also accepts "inf" and "nan", and turns "1e999" into infinity.
    if (!std::isfinite(d)) {
      return Failure{"setting '" + key + "' is a finite number, not '" + text + "'"};
    }
    it->second = Value(d);
  } else if (it->second.isBool()) {
    if (text != "true" && text != "false") {
      return Failure{"setting '" + key + "' is true or false, not '" + text + "'"};
    }
    it->second = Value(text == "true");
  } else {
    it->second = Value(text);
  }
  return {};
}

Value Settings::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? Value() : it->second;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  // The fallback serves only an absent key; a present value of another kind is converted instead.
  return has(key) ? get(key).toString() : fallback;
}

double Settings::getNumber(const std::string& key, double fallback) const {
  return has(key) ? get(key).toNumber() : fallback;
}

bool Settings::getBool(const std::string& key, bool fallback) const { return has(key) ? get(key).truthy() : fallback; }

std::vector<std::string> Settings::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : values_) out.push_back(k);
  return out;
}

const Settings& Settings::current() { return installed(); }
void Settings::install(Settings settings) { installed() = std::move(settings); }

}  // namespace runtime
