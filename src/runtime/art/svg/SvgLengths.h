#pragma once

#include <string>

#include "runtime/art/svg/SvgViewport.h"
#include "runtime/art/svg/SvgXml.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

// Coordinates and lengths of attributes, in user units; percentages are of the viewport along
// their axis, refused where the document has no size.
class SvgLengths {
 public:
  SvgLengths(const SvgXmlSource& source, const SvgViewport& viewport) : source_(source), viewport_(viewport) {}

  double length(const XmlNode* node, const char* attr, SvgViewport::Axis axis, double fallback = 0) const;
  double nonNegative(const XmlNode* node, const char* attr, SvgViewport::Axis axis) const;

 private:
  const SvgXmlSource& source_;
  const SvgViewport& viewport_;
};

}  // namespace runtime
