#pragma once

#include <set>
#include <string>

namespace runtime {

// The style properties the importer knows: those it draws, and those that change nothing it
// draws (text properties on shapes, hints to the renderer, the values that turn an effect off).
class SvgPropertyNames {
 public:
  // Given as an attribute or in a style: one the importer reads or ignores.
  static bool isProperty(const std::string& name);
  // For a property that draws nothing at some values: those values (empty: any); else null.
  static const std::set<std::string>* inertValues(const std::string& name);
  // Vendor, font and text properties: accepted at any value and left alone.
  static bool isIgnored(const std::string& name);
};

}  // namespace runtime
