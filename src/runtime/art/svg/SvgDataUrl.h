#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// The bytes a base64 "data:" address holds ("data:image/png;base64,iVBOR..."), as editors embed
// images. Throws SvgSyntaxError for another form or broken base64.
class SvgDataUrl {
 public:
  static bool is(std::string_view url) { return url.rfind("data:", 0) == 0; }
  // `media_type` receives what the address says it holds ("image/png").
  static std::vector<unsigned char> decode(std::string_view url, std::string& media_type);
};

}  // namespace runtime
