/*
 * Works out an element's style from its parent's style and the places where a property can be set.
 * styleOf copies what passes down, then sends the declarations through applyProperty from the
 * weakest source to the strongest. applyProperty picks a branch by name, parses the value with the
 * helpers above it and stores the result, either in s.inherited, which children receive, or in s
 * itself for this element. Bad values go to source_.fail together with the node, and the code
 * after such a call counts on not running with them.
 */
#include "runtime/art/svg/SvgStyleReader.h"

#include <algorithm>
#include <map>
#include <set>

#include "runtime/art/svg/SvgPropertyNames.h"
#include "runtime/art/svg/SvgValueParser.h"

namespace runtime {

using namespace svg_xml;
using Axis = SvgViewport::Axis;

SvgStyleReader::SvgStyleReader(const SvgXmlSource& source, const SvgStyleSheet& sheet, const SvgViewport& viewport,
                               const int& clipping, const int& masking, ReferenceCheck check_reference)
    : source_(source), sheet_(sheet), viewport_(viewport), clipping_(clipping), masking_(masking),
      check_reference_(std::move(check_reference)) {}

// Tries the forms in turn: none, currentColor, a url with an optional fallback. Whatever is left
// goes to the colour parser.
PaintValue SvgStyleReader::paintSpec(const XmlNode* node, const std::string& property, const std::string& value) const {
  std::string v(SvgValueParser::trim(value));
  PaintValue paint_value;
  // An untouched PaintValue is what stands for none.
  if (v == "none") return paint_value;
  if (v == "currentColor" || v == "currentcolor") {
    // Kept as a kind and not resolved to a colour here, because a color property of the same
    // element may still be applied after this one.
    paint_value.kind = PaintValue::Kind::CurrentColor;
    return paint_value;
  }
  if (v.rfind("url(", 0) == 0) {
    size_t close = v.find(')');
    // In "url(#g) red" close is 6, inner is "#g" and rest is "red". A missing ")" leaves inner
    // empty, so fail is called before close + 1 is used.
    std::string inner(close == std::string::npos ? "" : SvgValueParser::trim(std::string_view(v).substr(4, close - 4)));
    if (inner.size() < 2 || inner[0] != '#') source_.fail(node, property + ": expected url(#id), found '" + v + "'");
    paint_value.kind = PaintValue::Kind::Reference;
    paint_value.reference = inner.substr(1);
    std::string rest(SvgValueParser::trim(std::string_view(v).substr(close + 1)));
    if (!rest.empty() && rest != "none")
      paint_value.fallback = source_.parsing(node, property, [&] { return SvgValueParser::color(rest); });
    check_reference_(node, paint_value.reference);
    return paint_value;
  }
  paint_value.kind = PaintValue::Kind::Color;
  paint_value.color = source_.parsing(node, property, [&] { return SvgValueParser::color(v); });
  return paint_value;
}

// A length property's value; a percentage is of the viewport along `axis`.
double SvgStyleReader::lengthValue(const XmlNode* node, const std::string& property, const std::string& value, Axis axis) const {
  bool percent = false;
  double v = source_.parsing(node, property, [&] { return SvgValueParser::numberOrPercent(value, percent); });
  return percent ? v * viewport_.length(axis) : v;
}

// The id of "url(#id)", or "" for none.
std::string SvgStyleReader::localReference(const XmlNode* node, const std::string& property, const std::string& value) const {
  if (value == "none") return {};
  // The prefix is tested first, so back() is not called on an empty value. The shortest match is
  // "url(#a)" with 7 characters, from which substr(5, 1) takes "a".
  if (value.rfind("url(#", 0) != 0 || value.back() != ')' || value.size() < 7)
    source_.fail(node, property + " must be none or url(#id), found '" + value + "'");
  return value.substr(5, value.size() - 6);
}

// A transform-origin: one or two lengths, percentages (of the viewport) or keywords.
Point SvgStyleReader::origin(const XmlNode* node, const std::string& value) const {
  std::vector<std::string> parts = SvgValueParser::listItems(value);
  if (parts.empty() || parts.size() > 3) source_.fail(node, "transform-origin must be one or two positions, found '" + value + "'");
  if (parts.size() == 1) parts.push_back("center");
  auto vertical = [](const std::string& p) { return p == "top" || p == "bottom"; };
  // Puts the horizontal part first. In a viewport of 200 by 100, "top" is filled up to top,
  // center, swapped to center, top, and gives the point (100, 0).
  if (vertical(parts[0]) || (parts[1] == "left" || parts[1] == "right")) std::swap(parts[0], parts[1]);
  auto position = [&](const std::string& p, Axis axis) {
    if (p == "left" || p == "top") return 0.0;
    if (p == "center") return viewport_.length(axis) / 2;
    if (p == "right" || p == "bottom") return viewport_.length(axis);
    return lengthValue(node, "transform-origin", p, axis);
  };
  return {position(parts[0], Axis::X), position(parts[1], Axis::Y)};
}

// A font size: a length, a percentage or em of the inherited size, or a keyword of CSS.
double SvgStyleReader::fontSize(const XmlNode* node, const std::string& value, double inherited) const {
  static const std::map<std::string, double> keywords = {
      {"xx-small", 9}, {"x-small", 10}, {"small", 13}, {"medium", 16}, {"large", 18}, {"x-large", 24},
      {"xx-large", 32}, {"larger", 0}, {"smaller", 0}};
  // The 0 stored for larger and smaller marks them as relative: with 12 inherited, larger gives
  // 14.4 and smaller gives 10.
  if (auto k = keywords.find(value); k != keywords.end()) return k->second > 0 ? k->second : inherited * (value == "larger" ? 1.2 : 1 / 1.2);
  // With 12 inherited, "1.5em" gives 18. The size test sends a bare "em" on to the number parser
  // below.
  if (value.size() > 2 && value.substr(value.size() - 2) == "em")
    return inherited * source_.parsing(node, "font-size", [&] { return SvgValueParser::number(value.substr(0, value.size() - 2)); });
  bool percent = false;
  double v = source_.parsing(node, "font-size", [&] { return SvgValueParser::numberOrPercent(value, percent); });
  if (v < 0) source_.fail(node, "font-size must not be negative");
  return percent ? v * inherited : v;
}

// Dash and gap lengths; an odd list is repeated to make it even, all zeros draw a solid line.
std::vector<double> SvgStyleReader::dashArray(const XmlNode* node, const std::string& value) const {
  std::vector<double> dashes;
  for (const std::string& part : SvgValueParser::listItems(value)) {
    double d = lengthValue(node, "stroke-dasharray", part, Axis::Diagonal);
    if (d < 0) source_.fail(node, "stroke-dasharray must not hold negative lengths, found '" + value + "'");
    dashes.push_back(d);
  }
  // Has to come before all_of, which is true for an empty list and would turn it into a solid
  // line.
  if (dashes.empty()) source_.fail(node, "stroke-dasharray: expected lengths or none, found '" + value + "'");
  if (std::all_of(dashes.begin(), dashes.end(), [](double d) { return d == 0; })) return {};
  if (dashes.size() % 2 != 0) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
  return dashes;
}

double SvgStyleReader::unitInterval(const XmlNode* node, const std::string& property, const std::string& value) const {
  bool percent = false;
  // Values out of range are clamped, not refused: 150% becomes 1 and -0.2 becomes 0.
  return std::clamp(source_.parsing(node, property, [&] { return SvgValueParser::numberOrPercent(value, percent); }), 0.0, 1.0);
}

void SvgStyleReader::applyProperty(const XmlNode* node, const std::string& name, const std::string& raw, ElementStyle& s) const {
  std::string value(SvgValueParser::trim(raw));
  if (value == "inherit") return;
  InheritedStyle& in = s.inherited;
  // Compares whole words, case included. Since any other word goes to fail, the conditionals after
  // a call can let their last branch stand for the one word that remains.
  auto keyword = [&](std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
      if (value == a) return;
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    source_.fail(node, name + " must be one of " + list + ", found '" + value + "'");
  };
  if (name == "fill") {
    in.fill = paintSpec(node, name, value);
  } else if (name == "stroke") {
    in.stroke = paintSpec(node, name, value);
  } else if (name == "opacity") {
    s.opacity *= unitInterval(node, name, value);
  } else if (name == "fill-opacity") {
    in.fillOpacity = unitInterval(node, name, value);
  } else if (name == "stroke-opacity") {
    in.strokeOpacity = unitInterval(node, name, value);
  } else if (name == "stroke-width") {
    bool percent = false;
    double w = source_.parsing(node, name, [&] { return SvgValueParser::numberOrPercent(value, percent); });
    // A stroke's width follows neither axis, so its percentage is taken along Diagonal.
    if (percent) w *= viewport_.length(Axis::Diagonal);
    if (w < 0) source_.fail(node, "stroke-width must not be negative");
    in.strokeStyle.width = w;
  } else if (name == "stroke-miterlimit") {
    double m = source_.parsing(node, name, [&] { return SvgValueParser::number(value); });
    if (m < 1) source_.fail(node, "stroke-miterlimit must be at least 1");
    in.strokeStyle.miterLimit = m;
  } else if (name == "stroke-linejoin") {
    keyword({"miter", "round", "bevel"});
    in.strokeStyle.join = value == "round" ? LineJoin::Round : value == "bevel" ? LineJoin::Bevel : LineJoin::Miter;
  } else if (name == "stroke-linecap") {
    keyword({"butt", "round", "square"});
    in.strokeStyle.cap = value == "round" ? LineCap::Round : value == "square" ? LineCap::Square : LineCap::Butt;
  } else if (name == "fill-rule") {
    keyword({"nonzero", "evenodd"});
    in.fillRule = value == "evenodd" ? FillRule::EvenOdd : FillRule::NonZero;
  } else if (name == "display") {
    keyword({"inline", "block", "none"});
    s.hidden = s.hidden || value == "none";
  } else if (name == "stroke-dasharray") {
    in.strokeStyle.dashes = value == "none" ? std::vector<double>{} : dashArray(node, value);
  } else if (name == "stroke-dashoffset") {
    in.strokeStyle.dashOffset = lengthValue(node, name, value, Axis::Diagonal);
  } else if (name == "paint-order") {
    // Only orders that put fill before stroke are accepted, and nothing is stored for them.
    keyword({"normal", "fill", "fill stroke", "fill stroke markers", "fill markers stroke", "markers fill stroke"});
  } else if (name == "font-family") {
    // Only the first family of the list is kept, without its quotes: "'My Font', serif" gives My
    // Font. An empty first entry leaves the inherited family in place.
    std::string first = value.substr(0, value.find(','));
    first = std::string(SvgValueParser::trim(first));
    if (first.size() >= 2 && (first.front() == '\'' || first.front() == '"')) first = first.substr(1, first.size() - 2);
    if (!first.empty()) in.fontFamily = first;
  } else if (name == "font-size") {
    in.fontSize = fontSize(node, value, in.fontSize);
  } else if (name == "font-weight") {
    // bolder and lighter step from the weight held so far: bolder takes 300 to 400, 400 to 700 and
    // 700 to 900, while lighter takes 900 to 700, 700 to 400 and 400 to 100. A number loses its
    // fraction and is clamped to 1 to 1000.
    if (value == "bold") in.weight = 700;
    else if (value == "normal") in.weight = 400;
    else if (value == "bolder") in.weight = in.weight < 400 ? 400 : in.weight < 600 ? 700 : 900;
    else if (value == "lighter") in.weight = in.weight < 600 ? 100 : in.weight < 800 ? 400 : 700;
    else in.weight = std::clamp(static_cast<int>(source_.parsing(node, name, [&] { return SvgValueParser::number(value); })), 1, 1000);
  } else if (name == "font-style") {
    keyword({"normal", "italic", "oblique"});
    in.italic = value != "normal";
  } else if (name == "text-anchor") {
    keyword({"start", "middle", "end"});
    in.anchor = value == "middle" ? TextAnchor::Middle : value == "end" ? TextAnchor::End : TextAnchor::Start;
  } else if (name == "clip-rule") {
    keyword({"nonzero", "evenodd"});
    in.clipRule = value == "evenodd" ? FillRule::EvenOdd : FillRule::NonZero;
  } else if (name == "clip-path") {
    s.clipPath = localReference(node, name, value);
    // While clipping_ is above zero only a real reference is refused; none still passes, as its id
    // is empty.
    if (clipping_ > 0 && !s.clipPath.empty()) source_.fail(node, "clip-path within a <clipPath> is not supported");
  } else if (name == "marker" || name == "marker-start" || name == "marker-mid" || name == "marker-end") {
    std::string id = localReference(node, name, value);
    // Each test shuts out the other two longhands, so "marker" sets all three ids and a longhand
    // sets its own. The empty id of none clears an inherited marker.
    if (name != "marker-mid" && name != "marker-end") in.markerStart = id;
    if (name != "marker-start" && name != "marker-end") in.markerMid = id;
    if (name != "marker-start" && name != "marker-mid") in.markerEnd = id;
  } else if (name == "transform-origin") {
    s.transformOrigin = origin(node, value);
  } else if (name == "filter") {
    s.filter = localReference(node, name, value);
  } else if (name == "mask") {
    s.mask = localReference(node, name, value);
    if ((masking_ > 0 || clipping_ > 0) && !s.mask.empty()) source_.fail(node, "mask within a <mask> or <clipPath> is not supported");
  } else if (name == "color") {
    // As the value of color itself, currentColor means the inherited colour, which in.color
    // received from the parent, so nothing is changed.
    if (value != "currentColor" && value != "currentcolor") in.color = source_.parsing(node, name, [&] { return SvgValueParser::color(value); });
  } else if (name == "visibility") {
    keyword({"visible", "hidden", "collapse"});
    // Simply overwritten, so a child set to visible shows again inside a parent that is not. The
    // hidden flag of display works differently: a child of a hidden parent stays hidden.
    in.visible = value == "visible";
  } else if (const std::set<std::string>* inert = SvgPropertyNames::inertValues(name)) {
    // Accepted values leave s untouched: mix-blend-mode passes as normal, while multiply fails
    // with the list of accepted values.
    if (!inert->empty() && !inert->count(value)) {
      std::string list;
      for (const std::string& a : *inert) list += (list.empty() ? "" : ", ") + a;
      source_.fail(node, "unsupported value '" + value + "' of " + name + " (accepted: " + list + ")");
    }
  } else if (!SvgPropertyNames::isIgnored(name)) {
    // Reached only from style sheets and style attributes, since styleOf filters XML attributes
    // through isProperty and every name that passes it is dealt with above.
    source_.fail(node, "unsupported style property '" + name + "'");
  }
}

ElementStyle SvgStyleReader::styleOf(const XmlNode* node, const ElementStyle& parent) const {
  // Only inherited and hidden are taken from the parent. Opacity, clip path, mask, filter and
  // transform origin start from their defaults, so a group's own effects are not repeated on each
  // child.
  ElementStyle s;
  s.inherited = parent.inherited;
  s.hidden = parent.hidden;
  for (const XmlAttribute* a = node->first_attribute(); a; a = a->next_attribute())
    if (SvgPropertyNames::isProperty(a->name())) applyProperty(node, a->name(), a->value(), s);
  // Style sheet rules win over presentation attributes, the style attribute over both.
  if (!sheet_.empty())
    for (auto& [k, v] : sheet_.matching(node->name(), valueOf(node, "id"), valueOf(node, "class"))) applyProperty(node, k, v, s);
  if (auto st = attributeOf(node, "style")) {
    auto decls = source_.parsing(node, "style", [&] { return SvgValueParser::style(st->value()); });
    for (auto& [k, v] : decls) applyProperty(node, k, v, s);
  }
  return s;
}

}  // namespace runtime
