#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/content/ContentSource.h"

namespace runtime {

// A value of a content file with its path: typed reads that refuse a wrong type, a missing
// required key or an unknown key with a ContentError at the value's line.
class ContentNode {
 public:
  ContentNode(const ContentSource& source, const nlohmann::json& value, std::string path);

  const nlohmann::json& json() const { return *value_; }
  const std::string& path() const { return path_; }
  const ContentSource& source() const { return *source_; }

  ContentError error(const std::string& message) const;
  ContentError errorAt(const std::string& key, const std::string& message) const;

  // Refuses a value of another kind ("object", "array", "string", "number", "boolean").
  const ContentNode& expect(const char* kind) const;
  // Refuses any key not listed (typos must not pass silently).
  void allowKeys(std::initializer_list<const char*> keys) const;

  bool has(const std::string& key) const;
  ContentNode member(const std::string& key) const;
  std::vector<std::pair<std::string, ContentNode>> members() const;
  std::vector<ContentNode> elements() const;

  std::string text(const std::string& key) const;
  std::string text(const std::string& key, const std::string& fallback) const;
  double number(const std::string& key, double fallback) const;
  // A whole number from `minimum` to `maximum`.
  int wholeNumber(const std::string& key, int fallback, int minimum, int maximum = 1000000000) const;
  bool boolean(const std::string& key, bool fallback) const;
  // "#RRGGBB" or a number 0xRRGGBB.
  uint32_t color(const std::string& key, uint32_t fallback) const;

  static std::string kindOf(const nlohmann::json& value);

 private:
  const nlohmann::json* find(const std::string& key) const;
  const nlohmann::json& scalar(const std::string& key, const char* kind) const;

  const ContentSource* source_;
  const nlohmann::json* value_;
  std::string path_;
};

}  // namespace runtime
