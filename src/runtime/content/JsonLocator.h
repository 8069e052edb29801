#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// Where each value of a JSON text (comments allowed) starts, by its path, so that faults
// found after parsing can name a line. Paths read like "symbols.Intro_.frames[2].placements[0]";
// keys that are not plain identifiers are quoted: symbols["game.units::Menu"]. An object
// member is located at its key.
class JsonLocator {
 public:
  // Walks text that has already been parsed successfully.
  explicit JsonLocator(const std::string& text);

  std::optional<std::size_t> offsetOf(const std::string& path) const;
  // Keys given twice in one object (the path of the repeated member and where it repeats).
  const std::vector<std::pair<std::string, std::size_t>>& duplicateKeys() const { return duplicates_; }

  static std::string memberPath(const std::string& parent, const std::string& key);
  static std::string indexPath(const std::string& parent, std::size_t index);
  // 1-based line and column of a byte offset.
  static void lineColumn(const std::string& text, std::size_t offset, int& line, int& column);

 private:
  void skipSpace();
  void value(const std::string& path);
  void object(const std::string& path);
  void array(const std::string& path);
  std::string string();
  void scalar();

  // Only set while the constructor walks the text.
  const std::string* text_ = nullptr;
  std::size_t pos_ = 0;
  std::map<std::string, std::size_t> offsets_;
  std::vector<std::pair<std::string, std::size_t>> duplicates_;
};

}  // namespace runtime
