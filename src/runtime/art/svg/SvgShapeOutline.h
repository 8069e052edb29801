#pragma once

#include <optional>
#include <string>

#include "runtime/art/Path.h"
#include "runtime/art/svg/SvgLengths.h"
#include "runtime/art/svg/SvgXml.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

// The outline of a basic shape (rect, circle, ellipse, line, polyline, polygon) or of a path's
// data, in the shape's user space.
class SvgShapeOutline {
 public:
  // Nothing when the shape is disabled (a zero size, no data).
  static std::optional<Path> of(const XmlNode* node, const std::string& name, const SvgLengths& lengths,
                                const SvgXmlSource& source);
};

}  // namespace runtime
