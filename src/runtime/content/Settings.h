#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/content/ContentError.h"
#include "runtime/core/Result.h"
#include "runtime/core/Value.h"

namespace runtime {

class ContentSource;

// The program's settings: addresses and identifiers read from content/settings.json (a flat
// object of texts, numbers and booleans), each overridable on the command line.
class Settings {
 public:
  // Reads a settings file; a missing file gives no settings. Faults go to `errors`.
  static Settings load(const std::string& path, const std::string& file_name, ContentErrors& errors);
  // Parses settings text (for the loader and tests).
  static Settings parse(const std::string& text, const std::string& file_name, ContentErrors& errors);

  // Replaces a setting by a command-line value, read as the kind the file gives it. A key the
  // file does not have (other than the runtime's own, see runtimeSettings), or a value of the
  // wrong kind, is refused with a message.
  Result<void> override(const std::string& key, const std::string& text);
  // The settings the runtime itself reads, with a value of their kind: every library can set
  // them for a run, declared in its file or not.
  static const std::map<std::string, Value>& runtimeSettings();

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // Undefined when absent.
  Value get(const std::string& key) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  double getNumber(const std::string& key, double fallback = 0) const;
  bool getBool(const std::string& key, bool fallback = false) const;
  std::vector<std::string> keys() const;
  void set(const std::string& key, Value value) { values_[key] = std::move(value); }

  // The settings of the running program.
  static const Settings& current();
  static void install(Settings settings);

 private:
  static Settings parse(const ContentSource& source, ContentErrors& errors);
  std::map<std::string, Value> values_;
};

}  // namespace runtime
