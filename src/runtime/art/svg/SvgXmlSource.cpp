/*
 * Parses a private copy of the text with rapidxml and turns places in it back into lines and
 * columns. The copy keeps the text's offsets, so a node's name pointer less the buffer's start is
 * a position in the text. Nodes can be located only after parse has filled the buffer. The text
 * and the file name are held by reference and must outlive this object.
 */
#include "runtime/art/svg/SvgXmlSource.h"

#include <algorithm>

#include "runtime/art/ArtError.h"
#include "runtime/art/svg/XmlNestingScanner.h"

namespace runtime {

SvgXmlSource::SvgXmlSource(const std::string& text, const std::string& file) : text_(text), file_(file) {
  line_starts_.push_back(0);
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == '\n') line_starts_.push_back(i + 1);
}

const XmlNode* SvgXmlSource::parse(int max_nesting) {
  if (auto deep = XmlNestingScanner::firstTooDeep(text_, max_nesting)) failAt(*deep, tooDeep(max_nesting));
  buffer_.assign(text_.begin(), text_.end());
  // rapidxml reads up to a zero byte. Counting it in the buffer also lets an error at the very end
  // of the text keep its offset.
  buffer_.push_back('\0');
  try {
    // Without this flag rapidxml accepts a closing tag whose name differs from the opening one.
    xml_.parse<rapidxml::parse_validate_closing_tags>(buffer_.data());
  } catch (const rapidxml::parse_error& e) {
    failAt(offsetOf(e.where<char>()), std::string("malformed XML: ") + e.what());
  }
  return xml_.first_node();
}

std::string SvgXmlSource::tooDeep(int max_nesting) {
  return "elements nest deeper than " + std::to_string(max_nesting) + " levels";
}

size_t SvgXmlSource::offsetOf(const char* p) const {
  if (p < buffer_.data() || p >= buffer_.data() + buffer_.size()) return 0;
  return static_cast<size_t>(p - buffer_.data());
}

// Where the element's tag opens: its name follows the '<'.
size_t SvgXmlSource::offsetOf(const XmlNode* node) const {
  size_t name = offsetOf(node->name());
  return name > 0 ? name - 1 : 0;
}

std::pair<int, int> SvgXmlSource::lineColumn(size_t offset) const {
  auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  size_t line = static_cast<size_t>(it - line_starts_.begin());
  return {static_cast<int>(line), static_cast<int>(offset - line_starts_[line - 1] + 1)};
}

std::string SvgXmlSource::describe(const XmlNode* node) {
  std::string d = "<" + std::string(node->name());
  if (auto id = svg_xml::attributeOf(node, "id")) d += " id=\"" + std::string(id->value()) + "\"";
  return d + ">";
}

void SvgXmlSource::failAt(size_t offset, const std::string& message) const {
  auto [line, col] = lineColumn(offset);
  throw ArtError(file_, line, col, message);
}

void SvgXmlSource::fail(const XmlNode* node, const std::string& message) const {
  failAt(offsetOf(node), describe(node) + ": " + message);
}

}  // namespace runtime
