#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "runtime/art/svg/SvgSyntaxError.h"
#include "runtime/art/svg/SvgXml.h"

namespace runtime {

// An SVG file's text parsed into XML, and where in the text each node stands: every fault the
// readers find is thrown from here as an ArtError naming the file, line and column.
class SvgXmlSource {
 public:
  SvgXmlSource(const std::string& text, const std::string& file);
  SvgXmlSource(const SvgXmlSource&) = delete;
  SvgXmlSource& operator=(const SvgXmlSource&) = delete;

  // Parses the text (its nesting bounded by `max_nesting` first); the document element, or null.
  const XmlNode* parse(int max_nesting);
  const std::string& file() const { return file_; }

  [[noreturn]] void failAt(size_t offset, const std::string& message) const;
  // At the element's tag, the message led by the element's name and id.
  [[noreturn]] void fail(const XmlNode* node, const std::string& message) const;
  // Runs a value parser, turning its syntax error into an error at the element.
  template <class F>
  auto parsing(const XmlNode* node, const std::string& what, F&& f) const -> decltype(f()) {
    try {
      return f();
    } catch (const SvgSyntaxError& e) {
      fail(node, what + ": " + e.what());
    }
  }
  static std::string tooDeep(int max_nesting);

 private:
  size_t offsetOf(const char* p) const;
  size_t offsetOf(const XmlNode* node) const;
  std::pair<int, int> lineColumn(size_t offset) const;
  static std::string describe(const XmlNode* node);

  const std::string& text_;
  const std::string& file_;
  std::vector<size_t> line_starts_;
  // rapidxml parses in place, so the buffer is a copy; names and values point into it.
  std::vector<char> buffer_;
  rapidxml::xml_document<char> xml_;
};

}  // namespace runtime
