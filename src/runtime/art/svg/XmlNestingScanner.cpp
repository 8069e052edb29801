/*
 * Finds the first element nested too deeply by hopping from one '<' to the next and counting, with
 * no tree and no recursion. A start tag raises the depth, a closing tag or a self-closing end
 * lowers it, and other markup is stepped over whole. The steps share pos_: each begins just after
 * a '<' and leaves it past what was read, or at the end of the text, which ends the search.
 */
#include "runtime/art/svg/XmlNestingScanner.h"

namespace runtime {

namespace {

class Scan {
 public:
  // The parser stops at the first NUL, so nothing after it can nest.
  explicit Scan(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

  std::optional<std::size_t> firstTooDeep(int limit) {
    int depth = 0;
    while ((pos_ = text_.find('<', pos_)) != std::string_view::npos) {
      std::size_t open = pos_++;
      if (skipMarkupOtherThanElements()) continue;
      if (at("/")) {
        // A stray closing tag leaves the depth at 0, so it cannot win later elements an extra
        // level.
        if (depth > 0) --depth;
        skipPast(">");
        continue;
      }
      // With limit 2, "<a><b/><c><d>" counts 1, then 2 and back to 1 for b, 2 for c and 3 for d,
      // so 10, the offset of d's '<', is returned.
      if (++depth > limit) return open;
      if (skipStartTagAndAnswerSelfClosing()) --depth;
    }
    return std::nullopt;
  }

 private:
  bool at(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

  void skipPast(std::string_view end) {
    std::size_t found = text_.find(end, pos_);
    pos_ = found == std::string_view::npos ? text_.size() : found + end.size();
  }

  // Comments, CDATA, the document type and processing instructions; true when one was skipped.
  bool skipMarkupOtherThanElements() {
    if (at("!--")) {
      // Past the opening first, so that its own dashes cannot count as part of the "-->".
      pos_ += 3;
      skipPast("-->");
    } else if (at("![CDATA[")) {
      pos_ += 8;
      skipPast("]]>");
    } else if (at("!DOCTYPE") && pos_ + 8 < text_.size() && isSpace(text_[pos_ + 8])) {
      skipDoctype();
    } else if (at("!")) {
      skipPast(">");
    } else if (at("?")) {
      skipPast("?>");
    } else {
      return false;
    }
    return true;
  }

  // Bracketed internal subsets may hold '>'; they nest.
  void skipDoctype() {
    while (pos_ < text_.size() && text_[pos_] != '>') {
      if (text_[pos_] == '[') {
        int brackets = 1;
        for (++pos_; pos_ < text_.size() && brackets > 0; ++pos_) {
          if (text_[pos_] == '[') ++brackets;
          if (text_[pos_] == ']') --brackets;
        }
      } else {
        ++pos_;
      }
    }
    if (pos_ < text_.size()) ++pos_;
  }

  bool skipStartTagAndAnswerSelfClosing() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '"' || c == '\'') {
        // A '>' or "/>" inside a quoted value must not end the tag; only the same kind of quote
        // closes the value.
        ++pos_;
        skipPast(std::string_view(&c, 1));
      } else if (c == '>') {
        ++pos_;
        // The character before the '>' is at worst the tag's own '<', so the index stays inside
        // the text.
        return text_[pos_ - 2] == '/';
      } else {
        ++pos_;
      }
    }
    return false;
  }

  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::size_t> XmlNestingScanner::firstTooDeep(std::string_view text, int limit) {
  return Scan(text).firstTooDeep(limit);
}

}  // namespace runtime
