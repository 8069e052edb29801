/*
 * Builds a Path from one element's attributes, choosing the geometry by the element's name.
 * Coordinates and sizes come through SvgLengths, so percentages are already user units here, while
 * path data and point lists are parsed under source.parsing with the node at hand. Empty data,
 * zero sizes and empty point lists give nullopt.
 */
#include "runtime/art/svg/SvgShapeOutline.h"

#include <vector>

#include "runtime/art/svg/SvgPathParser.h"
#include "runtime/art/svg/SvgValueParser.h"

namespace runtime {

using namespace svg_xml;
using Axis = SvgViewport::Axis;

std::optional<Path> SvgShapeOutline::of(const XmlNode* node, const std::string& name, const SvgLengths& lengths,
                                      const SvgXmlSource& source) {
  Path p;
  if (name == "path") {
    std::string d = valueOf(node, "d");
    p = source.parsing(node, "path data", [&] { return SvgPathParser::parse(d); });
    if (p.empty()) return std::nullopt;
  } else if (name == "rect") {
    double w = lengths.nonNegative(node, "width", Axis::X), h = lengths.nonNegative(node, "height", Axis::Y);
    if (w == 0 || h == 0) return std::nullopt;
    bool hasRx = attributeOf(node, "rx"), hasRy = attributeOf(node, "ry");
    double rx = lengths.nonNegative(node, "rx", Axis::X), ry = lengths.nonNegative(node, "ry", Axis::Y);
    // Copied after percentages are resolved: an rx of 10% in a viewport 200 wide makes both radii
    // 20, whatever the height.
    if (hasRx && !hasRy) ry = rx;
    if (hasRy && !hasRx) rx = ry;
    p.addRoundedRect(lengths.length(node, "x", Axis::X), lengths.length(node, "y", Axis::Y), w, h, rx, ry);
  } else if (name == "circle") {
    // A radius belongs to neither axis, so its percentage is taken along Diagonal.
    double r = lengths.nonNegative(node, "r", Axis::Diagonal);
    if (r == 0) return std::nullopt;
    p.addEllipse(lengths.length(node, "cx", Axis::X), lengths.length(node, "cy", Axis::Y), r, r);
  } else if (name == "ellipse") {
    double rx = lengths.nonNegative(node, "rx", Axis::X), ry = lengths.nonNegative(node, "ry", Axis::Y);
    // One radius alone stands for both (the other is auto).
    if (!attributeOf(node, "ry")) ry = rx;
    if (!attributeOf(node, "rx")) rx = ry;
    // Tested after the copying, so one given radius is enough. With neither given both are 0 and
    // there is no outline.
    if (rx == 0 || ry == 0) return std::nullopt;
    p.addEllipse(lengths.length(node, "cx", Axis::X), lengths.length(node, "cy", Axis::Y), rx, ry);
  } else if (name == "line") {
    p.moveTo(lengths.length(node, "x1", Axis::X), lengths.length(node, "y1", Axis::Y));
    p.lineTo(lengths.length(node, "x2", Axis::X), lengths.length(node, "y2", Axis::Y));
  } else {  // polyline, polygon
    // Any name not matched above lands here, so callers must pass shape names only.
    std::vector<Point> pts = source.parsing(node, "points", [&] { return SvgValueParser::points(valueOf(node, "points")); });
    // Also guards the access to pts[0] below.
    if (pts.empty()) return std::nullopt;
    p.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) p.lineTo(pts[i].x, pts[i].y);
    if (name == "polygon") p.close();
  }
  return p;
}

}  // namespace runtime
