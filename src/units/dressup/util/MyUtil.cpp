/*
 * Finds one part of a clip's name by stepping from delimiter to delimiter, without building a list
 * of parts.
 */
#include "units/dressup/util/MyUtil.h"

namespace units::dressup::util {

std::optional<std::string> MyUtil::getID(const runtime::DisplayObject& clip, int idx, const std::string& delim) {
  if (idx < 0 || delim.empty()) return std::nullopt;
  const std::string& name = clip.name();
  std::size_t start = 0;
  for (int part = 0;; ++part) {
    std::size_t end = name.find(delim, start);
    // For item_12_2_3 and idx 1 this gives "12". The last part runs to the end, and adjacent
    // delimiters enclose an empty part that counts.
    if (part == idx) return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) return std::nullopt;
    start = end + delim.size();
  }
}

}  // namespace units::dressup::util
