#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace runtime {

// Measures how deeply the elements of XML text nest, reading markup the way rapidxml does
// (comments, CDATA, declarations and quoted attribute values skipped). rapidxml recurses once
// per level, so hostile text must be refused before it reaches the parser.
class XmlNestingScanner {
 public:
  // Offset of the '<' of the first element that opens more than `limit` levels deep, if any.
  static std::optional<std::size_t> firstTooDeep(std::string_view text, int limit);
};

}  // namespace runtime
