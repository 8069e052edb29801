/*
 * Reads a length attribute as a plain number or a percentage, and turns percentages into user
 * units along the axis the caller names.
 */
#include "runtime/art/svg/SvgLengths.h"

#include "runtime/art/svg/SvgValueParser.h"

namespace runtime {

double SvgLengths::length(const XmlNode* node, const char* attr, SvgViewport::Axis axis, double fallback) const {
  const XmlAttribute* a = svg_xml::attributeOf(node, attr);
  if (!a) return fallback;
  bool percent = false;
  double v = source_.parsing(node, std::string("attribute '") + attr + "'",
                             [&] { return SvgValueParser::numberOrPercent(a->value(), percent); });
  if (!percent) return v;
  double base = viewport_.length(axis);
  if (base <= 0) source_.fail(node, std::string("attribute '") + attr + "': a percentage needs the size of the <svg>");
  // v is used as a fraction, so 50% along a side of 200 gives 100.
  return v * base;
}

double SvgLengths::nonNegative(const XmlNode* node, const char* attr, SvgViewport::Axis axis) const {
  // A missing attribute takes the default fallback of 0 and so passes the check.
  double v = length(node, attr, axis);
  if (v < 0) source_.fail(node, std::string("attribute '") + attr + "' must not be negative");
  return v;
}

}  // namespace runtime
