#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/content/ContentError.h"
#include "runtime/json/JsonLocator.h"
#include "runtime/json/JsonPlaces.h"

namespace runtime {

// One content file as JSON with comments: its name for messages, its text, the parsed value
// and where each value stands, so any fault can be reported with its line.
class ContentSource {
 public:
  // Parses text; throws ContentError at the faulty line and column for broken JSON or a key
  // given twice in one object.
  ContentSource(std::string file_name, std::string text);
  // Reads and parses a file; throws ContentError when it cannot be read.
  static ContentSource read(const std::string& path, const std::string& file_name);

  const std::string& fileName() const { return file_name_; }
  const nlohmann::json& root() const { return root_; }
  // An error located at a JSON path (its line when known). The text is walked once, at the first.
  ContentError errorAt(const std::string& path, const std::string& message) const;

 private:
  std::string file_name_;
  std::string text_;
  nlohmann::json root_;
  mutable std::shared_ptr<const JsonPlaces> places_;
};

}  // namespace runtime
