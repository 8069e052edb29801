/*
 * Turns the text of a content file into a JSON value and refuses text that is nested too deep,
 * malformed, holds a number out of range or repeats a key. Each refusal is a ContentError carrying
 * a line and column where one can be found. read() loads a file in bounded steps and hands it to
 * the constructor; errorAt() later serves checks that find faults in the parsed value.
 */
#include "runtime/content/ContentSource.h"

#include <fstream>

#include "runtime/content/ContentLimits.h"

namespace runtime {

namespace {

// nlohmann's parse message without its exception tag and its own position prefix.
std::string plainParseMessage(const std::string& what) {
  std::string m = what;
  if (auto tag = m.find("] "); m.rfind("[json.exception", 0) == 0 && tag != std::string::npos) m = m.substr(tag + 2);
  if (m.rfind("parse error", 0) == 0) {
    if (auto colon = m.find(": "); colon != std::string::npos) m = m.substr(colon + 2);
  }
  return m;
}

ContentError errorAtOffset(const std::string& file_name, const std::string& text, std::size_t offset,
                           const std::string& message) {
  int line = 0, column = 0;
  JsonLocator::lineColumn(text, offset, line, column);
  return ContentError(file_name, line, column, "", message);
}

nlohmann::json parseOrThrow(const std::string& file_name, const std::string& text) {
  // Depth is measured on the raw text first, so the parser never sees text that is nested too
  // deep.
  if (auto deep = JsonLocator::firstTooDeep(text)) {
    throw errorAtOffset(file_name, text, *deep,
                        "arrays and objects nest deeper than " + std::to_string(ContentLimits::kMaxJsonDepth) + " levels");
  }
  try {
    // The arguments mean no callback, throw on errors, and accept comments.
    return nlohmann::json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    // `byte` is 1-based: the position of the character that broke the parse.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    throw errorAtOffset(file_name, text, offset, "invalid JSON: " + plainParseMessage(e.what()));
  } catch (const nlohmann::json::out_of_range& e) {
    // A number too large for a double ("1e999"): the message quotes it, so find where it stands.
    std::string message = plainParseMessage(e.what());
    std::size_t open = message.find('\'');
    std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    std::size_t offset = close == std::string::npos ? std::string::npos : text.find(message.substr(open + 1, close - open - 1));
    if (offset == std::string::npos) throw ContentError(file_name, 0, 0, "", "invalid JSON: " + message);
    throw errorAtOffset(file_name, text, offset, "invalid JSON: " + message);
  }
}

}  // namespace

// root_ is parsed from the members file_name_ and text_, so both must stay declared before it.
ContentSource::ContentSource(std::string file_name, std::string text)
    : file_name_(std::move(file_name)),
      text_(std::move(text)),
      root_(parseOrThrow(file_name_, text_)) {
  // The parsed value holds one entry per key, so repeats can only be found in the text.
  if (auto duplicate = JsonLocator::firstDuplicateKey(text_)) {
    const auto& [path, offset] = *duplicate;
    int line = 0, column = 0;
    JsonLocator::lineColumn(text_, offset, line, column);
    throw ContentError(file_name_, line, column, path, "key given twice (the later value would silently win)");
  }
}

ContentSource ContentSource::read(const std::string& path, const std::string& file_name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(file_name, 0, 0, "", "cannot read the file");
  // Read in bounded steps: a device or a pipe has no size to ask for beforehand.
  std::string text;
  char chunk[1 << 16];
  // The last, short read fails but still delivers bytes: a file of 70000 bytes gives 65536, then a
  // failed read with gcount() 4464. Testing the read alone would drop that tail.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > ContentLimits::kMaxJsonFileBytes) {
      throw ContentError(file_name, 0, 0, "", "the file is larger than " +
                                                  std::to_string(ContentLimits::kMaxJsonFileBytes >> 20) + " MB");
    }
  }
  if (in.bad()) throw ContentError(file_name, 0, 0, "", "cannot read the file");
  return ContentSource(file_name, std::move(text));
}

ContentError ContentSource::errorAt(const std::string& path, const std::string& message) const {
  if (!places_) places_ = std::make_shared<const JsonPlaces>(text_);
  auto place = places_->find(text_, path);
  return ContentError(file_name_, place ? place->first : 0, place ? place->second : 0, path, message);
}

}  // namespace runtime
