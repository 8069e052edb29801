#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace runtime {

// Where values stand in a JSON text (comments allowed), by path, so that faults found after
// parsing can name a line. Paths read like "symbols.Intro_.frames[2].placements[0]"; keys that
// are not plain identifiers are quoted: symbols["game.units::Menu"]. An object member is
// located at its key. The text is walked only when a position is wanted, so reading a library
// costs nothing for the faults it does not have.
class JsonLocator {
 public:
  // Arrays and objects inside one another: deeper text is refused before anything walks it
  // recursively (content and preferences alike).
  static constexpr int kMaxDepth = 256;

  // Where the first array or object opens that nests deeper than kMaxDepth, in any text.
  static std::optional<std::size_t> firstTooDeep(const std::string& text);
  // Where the value at `path` starts in text that has been parsed successfully.
  static std::optional<std::size_t> find(const std::string& text, const std::string& path);
  // The first key given twice in one object: the path of the repeated member and where it repeats.
  static std::optional<std::pair<std::string, std::size_t>> firstDuplicateKey(const std::string& text);
  // Where every value starts in text that has been parsed successfully, by path (a path under a
  // repeated key at its first place, where `find` finds it). Offsets fit an int: content files are
  // far smaller.
  static std::map<std::string, int> everyValue(const std::string& text);

  static std::string memberPath(const std::string& parent, const std::string& key);
  static std::string indexPath(const std::string& parent, std::size_t index);
  // 1-based line and column of a byte offset.
  static void lineColumn(const std::string& text, std::size_t offset, int& line, int& column);
  // Whether a byte of UTF-8 text begins a character: columns count characters, not the
  // continuation bytes.
  static bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

 private:
  JsonLocator(const std::string& text, const std::string* target, std::map<std::string, int>* every = nullptr);
  void walk();
  // Notes that the value at the current path starts at `offset`; true when the walk can stop.
  bool reached(std::size_t offset);
  void skipSpace();
  void value();
  void object();
  void array();
  std::string string();
  void scalar();

  const std::string& text_;
  const std::string* target_;
  std::map<std::string, int>* every_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::string path_;
  bool done_ = false;
  std::optional<std::size_t> found_;
  std::optional<std::pair<std::string, std::size_t>> duplicate_;
};

}  // namespace runtime
