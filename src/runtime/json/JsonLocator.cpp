/*
 * Walks JSON text character by character, keeping the path of the value it stands on, to tell
 * where a path lies, which key is repeated first, or where each path begins. One walker serves all
 * three questions: a target path, a map, or neither selects the answer. value() hands over to
 * object(), array(), string() or scalar(), which move the shared position forward; object() and
 * array() extend the path and cut it back, and `done_` ends the loops early. The depth scan and
 * the line count work on the text without a walker.
 */
#include "runtime/json/JsonLocator.h"

#include <algorithm>
#include <cctype>


namespace runtime {

namespace {

// A plain key may be written after a dot: letters, digits, '_' and '$', not starting with a digit.
// "x2" is plain; "2x" and an empty key are not.
bool plainKey(const std::string& key) {
  if (key.empty() || !(std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_' || key[0] == '$')) return false;
  return std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; });
}

// Under "items[0]" the key "name" gives items[0].name and "my key" gives items[0]["my key"].
// memberPath() uses this too, so paths built by callers match those of the walk.
void appendMember(std::string& path, const std::string& key) {
  if (!plainKey(key)) {
    path += "[\"" + key + "\"]";
    return;
  }
  if (!path.empty()) path += '.';
  path += key;
}

// Expects a hex digit: 'B' is lowered to 'b' and gives 1 + 10 = 11.
unsigned hexValue(char h) {
  return static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : std::tolower(h) - 'a' + 10);
}

// Covers codes up to 0xFFFF, the most that four hex digits hold. 0xE9 takes the two-byte branch
// and becomes C3 A9.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

// For an object member the offset is that of its key, for an array element that of the element
// itself. An empty path finds the start of the outermost value.
std::optional<std::size_t> JsonLocator::find(const std::string& text, const std::string& path) {
  JsonLocator walker(text, &path);
  walker.walk();
  return walker.found_;
}

std::optional<std::pair<std::string, std::size_t>> JsonLocator::firstDuplicateKey(const std::string& text) {
  JsonLocator walker(text, nullptr);
  walker.walk();
  return walker.duplicate_;
}

std::map<std::string, int> JsonLocator::everyValue(const std::string& text) {
  std::map<std::string, int> every;
  JsonLocator walker(text, nullptr, &every);
  walker.walk();
  return every;
}

std::optional<std::size_t> JsonLocator::firstTooDeep(const std::string& text) {
  // A flat scan that needs no valid JSON: only strings and comments are skipped.
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Steps over the escaped character, so \" does not end the string.
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      // Stops on the closing '/'; the loop's own step then moves past it.
      ++i;
    } else if (c == '[' || c == '{') {
      // The answer is the offset of the first bracket that opens a level beyond kMaxDepth.
      if (++depth > kMaxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closing brackets are ignored, since a negative depth would hide later nesting.
      --depth;
    }
  }
  return std::nullopt;
}

std::string JsonLocator::memberPath(const std::string& parent, const std::string& key) {
  std::string path = parent;
  appendMember(path, key);
  return path;
}

std::string JsonLocator::indexPath(const std::string& parent, std::size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

void JsonLocator::lineColumn(const std::string& text, std::size_t offset, int& line, int& column) {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if (startsCharacter(text[i])) {
      ++column;
    }
  }
}

JsonLocator::JsonLocator(const std::string& text, const std::string* target, std::map<std::string, int>* every)
    : text_(text), target_(target), every_(every) {}

void JsonLocator::walk() {
  skipSpace();
  if (pos_ < text_.size() && !reached(pos_)) value();
}

bool JsonLocator::reached(std::size_t offset) {
  // emplace() keeps the first offset recorded for a path; a later one under a repeated key does
  // not replace it.
  if (every_) every_->emplace(path_, static_cast<int>(offset));
  if (target_ && path_ == *target_) {
    found_ = offset;
    done_ = true;
  }
  return done_;
}

void JsonLocator::skipSpace() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
      std::size_t end = text_.find("*/", pos_ + 2);
      // An unclosed comment runs to the end of the text, which ends the walk.
      pos_ = end == std::string::npos ? text_.size() : end + 2;
    } else {
      break;
    }
  }
}

void JsonLocator::value() {
  if (pos_ >= text_.size()) return;
  char c = text_[pos_];
  if (c == '{' || c == '[') {
    // The walk recurses once per level: past the limit it stops instead of overflowing the stack.
    if (depth_ == kMaxDepth) {
      // Setting `done_` makes the loops of all outer levels stop too.
      done_ = true;
      return;
    }
    ++depth_;
    if (c == '{') object();
    else array();
    --depth_;
  } else if (c == '"') {
    string();
  } else if (c == '}' || c == ']' || c == ',' || c == ':' || c == '/') {
    ++pos_;  // out of place (only in text that is not JSON): step over it so the walk goes on
  } else {
    scalar();
  }
}

void JsonLocator::object() {
  ++pos_;  // {
  std::vector<std::string> seen;
  skipSpace();
  while (!done_ && pos_ < text_.size() && text_[pos_] != '}') {
    std::size_t key_at = pos_;
    std::string key = string();
    // The old length is all that is needed to restore the path once the member's value has been
    // walked.
    std::size_t mark = path_.size();
    appendMember(path_, key);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
      // Only the search for duplicates stops here. The other walks skip the repeated key itself
      // but still enter its value, so in {"a":{},"a":{"b":1}} the path a.b is found.
      if (!target_ && !every_) {
        duplicate_ = std::make_pair(path_, key_at);
        done_ = true;
        return;
      }
    } else {
      seen.push_back(key);
      if (reached(key_at)) return;
    }
    skipSpace();
    // The colon, like the comma below, is optional, so the walk carries on through malformed text.
    // string() takes at least one character on each round, which guarantees that the loop ends.
    if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
    skipSpace();
    value();
    path_.resize(mark);
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    skipSpace();
  }
  if (pos_ < text_.size()) ++pos_;  // }
}

void JsonLocator::array() {
  ++pos_;  // [
  std::size_t index = 0;
  skipSpace();
  while (!done_ && pos_ < text_.size() && text_[pos_] != ']') {
    std::size_t mark = path_.size();
    path_ += "[" + std::to_string(index++) + "]";
    if (reached(pos_)) return;
    // value() moves on by at least one character here, even on a misplaced one, so the loop ends.
    value();
    path_.resize(mark);
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    skipSpace();
  }
  if (pos_ < text_.size()) ++pos_;  // ]
}

std::string JsonLocator::string() {
  std::string out;
  ++pos_;  // opening quote
  while (pos_ < text_.size() && text_[pos_] != '"') {
    char c = text_[pos_++];
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (c != '\\' || pos_ >= text_.size()) {
      out += c;
      continue;
    }
    char e = text_[pos_++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u': {
        unsigned code = 0;
        for (int i = 0; i < 4 && pos_ < text_.size(); ++i) code = code * 16 + hexValue(text_[pos_++]);
        appendUtf8(out, code);
        break;
      }
      // Covers the escaped quote, backslash and slash, which stand for themselves.
      default: out += e;
    }
  }
  if (pos_ < text_.size()) ++pos_;  // closing quote
  return out;
}

// Numbers and words such as true are passed over without being checked. Stopping at '/' leaves a
// comment right after the value to skipSpace().
void JsonLocator::scalar() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c == ',' || c == '}' || c == ']' || c == '/' || std::isspace(static_cast<unsigned char>(c))) break;
    ++pos_;
  }
}

}  // namespace runtime
