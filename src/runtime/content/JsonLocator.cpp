/*
 * Walks JSON text by recursive descent and records the byte offset of each value under its path.
 * The walking methods share the cursor pos_, and each leaves it just past what it consumed, so
 * their order of calls follows the grammar. The text must have parsed already: the walk reports no
 * syntax errors, and its bounds checks only keep it from running past the end.
 */
#include "runtime/content/JsonLocator.h"

#include <cctype>
#include <set>

namespace runtime {

JsonLocator::JsonLocator(const std::string& text) : text_(&text) {
  skipSpace();
  if (pos_ < text.size()) value("");
  // The text is borrowed for the walk only; lookups need just the recorded offsets, so the
  // caller's string may go away afterwards.
  text_ = nullptr;
}

std::optional<std::size_t> JsonLocator::offsetOf(const std::string& path) const {
  auto it = offsets_.find(path);
  if (it == offsets_.end()) return std::nullopt;
  return it->second;
}

std::string JsonLocator::memberPath(const std::string& parent, const std::string& key) {
  // An empty key or one starting with a digit is quoted too: "2nd" under symbols becomes
  // symbols["2nd"], while a plain key at the root stands without a dot.
  bool plain = !key.empty() && (std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_' || key[0] == '$');
  for (char c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') plain = false;
  }
  if (!plain) return parent + "[\"" + key + "\"]";
  return parent.empty() ? key : parent + "." + key;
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
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;  // count characters, not the continuation bytes of UTF-8
    }
  }
}

void JsonLocator::skipSpace() {
  while (pos_ < text_->size()) {
    char c = (*text_)[pos_];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++pos_;
    } else if (c == '/' && pos_ + 1 < text_->size() && (*text_)[pos_ + 1] == '/') {
      while (pos_ < text_->size() && (*text_)[pos_] != '\n') ++pos_;
    } else if (c == '/' && pos_ + 1 < text_->size() && (*text_)[pos_ + 1] == '*') {
      std::size_t end = text_->find("*/", pos_ + 2);
      pos_ = end == std::string::npos ? text_->size() : end + 2;
    } else {
      break;
    }
  }
}

void JsonLocator::value(const std::string& path) {
  // Keeps an offset already recorded, which is how a member stays located at its key and a
  // repeated key does not move the first one.
  if (!offsets_.count(path)) offsets_[path] = pos_;
  if (pos_ >= text_->size()) return;
  char c = (*text_)[pos_];
  if (c == '{') object(path);
  else if (c == '[') array(path);
  else if (c == '"') string();
  else scalar();
}

void JsonLocator::object(const std::string& path) {
  ++pos_;  // {
  std::set<std::string> seen;
  skipSpace();
  while (pos_ < text_->size() && (*text_)[pos_] != '}') {
    std::size_t key_at = pos_;
    std::string key = string();
    std::string member = memberPath(path, key);
    // Compares decoded keys, so an escaped and a plain spelling of one key count as a repeat. The
    // repeated value is still walked below, to move the cursor past it.
    if (!seen.insert(key).second) duplicates_.emplace_back(member, key_at);
    else offsets_[member] = key_at;
    skipSpace();
    if (pos_ < text_->size() && (*text_)[pos_] == ':') ++pos_;
    skipSpace();
    value(member);  // a member is located at its key, recorded above
    skipSpace();
    if (pos_ < text_->size() && (*text_)[pos_] == ',') ++pos_;
    skipSpace();
  }
  if (pos_ < text_->size()) ++pos_;  // }
}

void JsonLocator::array(const std::string& path) {
  ++pos_;  // [
  std::size_t index = 0;
  skipSpace();
  while (pos_ < text_->size() && (*text_)[pos_] != ']') {
    value(indexPath(path, index++));
    skipSpace();
    if (pos_ < text_->size() && (*text_)[pos_] == ',') ++pos_;
    skipSpace();
  }
  if (pos_ < text_->size()) ++pos_;  // ]
}

std::string JsonLocator::string() {
  std::string out;
  ++pos_;  // opening quote
  while (pos_ < text_->size() && (*text_)[pos_] != '"') {
    char c = (*text_)[pos_++];
    // Taking the escaped character together with its backslash keeps \" from ending the string.
    if (c == '\\' && pos_ < text_->size()) {
      char e = (*text_)[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned code = 0;
          for (int i = 0; i < 4 && pos_ < text_->size(); ++i) {
            char h = (*text_)[pos_++];
            code = code * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
          }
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
          break;
        }
        default: out += e;
      }
    } else {
      out += c;
    }
  }
  if (pos_ < text_->size()) ++pos_;  // closing quote
  return out;
}

void JsonLocator::scalar() {
  while (pos_ < text_->size()) {
    char c = (*text_)[pos_];
    if (c == ',' || c == '}' || c == ']' || c == '/' || std::isspace(static_cast<unsigned char>(c))) break;
    ++pos_;
  }
}

}  // namespace runtime
