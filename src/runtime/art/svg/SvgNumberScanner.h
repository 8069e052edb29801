#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// Reads the numbers of SVG attribute values one by one, with the separators SVG allows
// (white space, one optional comma) and compact forms such as "1.5.5" or "1-2".
class SvgNumberScanner {
 public:
  explicit SvgNumberScanner(std::string_view text) : text_(text) {}

  bool atEnd();
  // Skips white space and at most one comma.
  void skipSeparators();
  bool peekIsNumberStart();
  double number();
  // A single-character arc flag, "0" or "1".
  bool flag();
  size_t position() const { return pos_; }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void advance() { ++pos_; }
  std::string_view text() const { return text_; }

 private:
  void skipSpace();

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace runtime
