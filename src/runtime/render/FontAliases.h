#pragma once

#include <map>
#include <string>

namespace runtime {

// Maps the font names the art was authored with to fonts installed here. Names compare
// without regard to case; a name with no alias stands for itself.
class FontAliases {
 public:
  static std::string resolve(const std::string& family);
  static void set(const std::string& authored, const std::string& installed);
  // Back to the built-in table.
  static void reset();

 private:
  static std::map<std::string, std::string>& table();
};

}  // namespace runtime
