#pragma once

#include "runtime/art/svg/SvgXml.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

// Which attributes each element of the art subset may carry: its own geometry, the style
// properties where it is styled, and what never draws (ids, classes, namespaces, accessibility).
class SvgAttributeRules {
 public:
  // Refuses, at the element, the first attribute it may not carry.
  static void check(const XmlNode* node, const SvgXmlSource& source);
};

}  // namespace runtime
