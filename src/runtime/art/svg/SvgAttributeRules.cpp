/*
 * Holds an allow-list, keyed by element name, that decides which attributes an SVG node may carry.
 * The check takes a node's attributes in order: names accepted on every element pass first, then
 * those in the element's own set, then style properties where the element is styled. The first
 * name that passes none of these is reported at the node. Children are not visited, so callers run
 * the check node by node.
 */
#include "runtime/art/svg/SvgAttributeRules.h"

#include <map>
#include <set>
#include <string>

#include "runtime/art/svg/SvgPropertyNames.h"

namespace runtime {

namespace {

using namespace svg_xml;

// An element missing from the table gets the empty set rather than an error, so this lookup does
// not tell whether the element itself is supported; walkElement in the document reader refuses
// those it cannot draw.
const std::set<std::string>& shapeAttributes(const std::string& element) {
  static const std::map<std::string, std::set<std::string>> byElement = {
      // Where the root sits and how its viewBox fits do not change the art's own coordinates.
      {"svg", {"version", "baseProfile", "viewBox", "width", "height", "x", "y", "preserveAspectRatio", "zoomAndPan",
               "contentScriptType", "contentStyleType", "transform"}},
      {"g", {"transform"}},
      {"switch", {"transform"}},
      {"text", {"transform", "x", "y", "dx", "dy"}},
      {"image", {"transform", "x", "y", "width", "height", "href", "xlink:href", "preserveAspectRatio"}},
      {"tspan", {"x", "y", "dx", "dy"}},
      {"style", {"type", "media", "title"}},
      {"clipPath", {"transform", "clipPathUnits"}},
      {"pattern", {"x", "y", "width", "height", "patternUnits", "patternContentUnits", "patternTransform", "viewBox",
                   "preserveAspectRatio", "href", "xlink:href"}},
      {"mask", {"x", "y", "width", "height", "maskUnits", "maskContentUnits"}},
      {"marker", {"viewBox", "preserveAspectRatio", "refX", "refY", "markerUnits", "markerWidth", "markerHeight", "orient"}},
      {"filter", {"x", "y", "width", "height", "filterUnits", "primitiveUnits"}},
      // Primitives fill the filter's whole region: their own subregions (x, y, width, height) are refused.
      {"feGaussianBlur", {"in", "result", "stdDeviation"}},
      {"feOffset", {"in", "result", "dx", "dy"}},
      {"feFlood", {"result"}},
      {"feComposite", {"in", "in2", "result", "operator", "k1", "k2", "k3", "k4"}},
      {"feMerge", {"result"}},
      {"feMergeNode", {"in"}},
      {"feColorMatrix", {"in", "result", "type", "values"}},
      {"feDropShadow", {"in", "result", "dx", "dy", "stdDeviation"}},
      {"use", {"transform", "x", "y", "width", "height", "href", "xlink:href"}},
      {"symbol", {"viewBox", "preserveAspectRatio", "x", "y", "width", "height", "refX", "refY"}},
      {"path", {"transform", "d"}},
      {"rect", {"transform", "x", "y", "width", "height", "rx", "ry"}},
      {"circle", {"transform", "cx", "cy", "r"}},
      {"ellipse", {"transform", "cx", "cy", "rx", "ry"}},
      {"line", {"transform", "x1", "y1", "x2", "y2"}},
      {"polyline", {"transform", "points"}},
      {"polygon", {"transform", "points"}},
      {"defs", {}},
      // The other kind's geometry is left over when an editor turns one kind into the other: unused.
      {"linearGradient", {"x1", "y1", "x2", "y2", "gradientUnits", "gradientTransform", "spreadMethod", "href", "xlink:href",
                          "cx", "cy", "r", "fx", "fy", "fr"}},
      {"radialGradient", {"cx", "cy", "r", "fx", "fy", "gradientUnits", "gradientTransform", "spreadMethod", "href",
                          "xlink:href", "x1", "y1", "x2", "y2"}},
      {"stop", {"offset", "stop-color", "stop-opacity"}},
  };
  // Static because the function returns a reference: a plain local set would be gone by the time
  // the caller reads it.
  static const std::set<std::string> none;
  auto it = byElement.find(element);
  return it == byElement.end() ? none : it->second;
}

// Attributes that mean nothing to a drawing: accessibility, scripting hooks, a misspelt xml:space.
bool isInertAttribute(const std::string& name) {
  // Names are compared whole except for the two prefixes, which cover open-ended families such as
  // aria-label. Passing here only means the name is accepted: the document reader still uses
  // requiredExtensions and systemLanguage to decide whether an element is drawn.
  return name == "space" || name == "collect" || name == "requiredFeatures" || name == "requiredExtensions" ||
         name == "systemLanguage" || name == "role" || name == "focusable" || name == "tabindex" || name == "lang" ||
         hasPrefix(name, "aria-") || hasPrefix(name, "data-");
}

bool isGradient(const std::string& n) { return n == "linearGradient" || n == "radialGradient"; }

}  // namespace

void SvgAttributeRules::check(const XmlNode* node, const SvgXmlSource& source) {
  std::string element = node->name();
  // Unstyled elements take only what their table entry lists: stop-color on a <stop> passes
  // because it is listed there, while fill on a <linearGradient> is refused.
  bool styled = element != "stop" && !isGradient(element) && element != "defs";
  const auto& own = shapeAttributes(element);
  for (const XmlAttribute* a = node->first_attribute(); a; a = a->next_attribute()) {
    std::string name = a->name();
    // A default namespace declaration has no colon, so xmlns is matched whole beside the prefix
    // test.
    if (name == "id" || name == "class" || name == "style" || name == "xmlns" || hasPrefix(name, "xmlns:") ||
        hasPrefix(name, "xml:") || isEditorNamespaced(name) || isInertAttribute(name))
      continue;
    if (own.count(name) || (styled && SvgPropertyNames::isProperty(name))) continue;
    source.fail(node, "unsupported attribute '" + name + "'");
  }
}

}  // namespace runtime
