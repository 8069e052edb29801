/*
 * Collects gradients by id, then resolves them through their href chains into paints for a given
 * box. All gradients must be added before check() or paint() runs, since an href may name one that
 * stands later in the document. Both build the chain anew with chainOf() and read its stops with
 * stopsOf(). The code relies on the source's fail() not returning: lookups go on as if the id had
 * been found.
 */
#include "runtime/art/svg/SvgGradients.h"

#include <algorithm>

#include "runtime/art/svg/SvgAttributeRules.h"
#include "runtime/art/svg/SvgValueParser.h"

namespace runtime {

using namespace svg_xml;
using Axis = SvgViewport::Axis;

// A gradient without an id cannot be referred to and is not stored. When an id is repeated, the
// later gradient replaces the earlier.
void SvgGradients::add(const XmlNode* g) {
  std::string id = valueOf(g, "id");
  if (!id.empty()) gradients_[id] = Gradient{g, std::string(g->name()) == "radialGradient"};
}

// `user` is the node a fault is reported at: the element painted, or the gradient whose href led
// here.
const SvgGradients::Gradient& SvgGradients::byId(const XmlNode* user, const std::string& id) const {
  auto it = gradients_.find(id);
  if (it == gradients_.end()) {
    // The id is looked up among all elements only to choose the message: one of the wrong kind, or
    // none at all.
    auto other = by_id_.find(id);
    if (other != by_id_.end())
      source_.fail(user, "paint from <" + std::string(other->second->name()) + " id=\"" + id + "\"> is not supported (gradients and patterns only)");
    source_.fail(user, "no gradient with id '" + id + "'");
  }
  return it->second;
}

// The gradient and the ones it inherits from through href, nearest first.
std::vector<const XmlNode*> SvgGradients::chainOf(const XmlNode* start) const {
  std::vector<const XmlNode*> chain{start};
  for (;;) {
    std::string ref = hrefOf(chain.back());
    if (ref.empty()) return chain;
    // A leading \x01 is the mark hrefOf gives a reference that is not a plain #id.
    if (ref[0] == '\x01') source_.fail(chain.back(), "href must refer to a gradient in this file (#id)");
    const Gradient& next = byId(chain.back(), ref);
    // Without this test a loop would never end. If a refers to b and b to a, the chain holds a and
    // b when a turns up again, and the starting gradient is refused.
    if (std::find(chain.begin(), chain.end(), next.node) != chain.end())
      source_.fail(start, "gradient references form a loop");
    chain.push_back(next.node);
  }
}

// Stops are not merged: the nearest gradient that has at least one supplies the whole list, and
// those further along are not read.
std::vector<GradientStop> SvgGradients::stopsOf(const std::vector<const XmlNode*>& chain) const {
  for (const XmlNode* g : chain) {
    std::vector<GradientStop> stops;
    for (const XmlNode* s = g->first_node(); s; s = s->next_sibling()) {
      if (s->type() != rapidxml::node_element) continue;
      std::string name = s->name();
      if (isMetadata(name) || isEditorNamespaced(name)) continue;
      if (name != "stop") source_.fail(s, "only <stop> may appear in a gradient");
      // Each stop gets the offset of the one before, already clamped, so the list comes out in
      // rising order.
      stops.push_back(readStop(s, stops.empty() ? 0.0 : stops.back().offset));
    }
    if (!stops.empty()) return stops;
  }
  return {};
}

GradientStop SvgGradients::readStop(const XmlNode* s, double previous_offset) const {
  SvgAttributeRules::check(s, source_);
  std::string color = valueOf(s, "stop-color"), opacity = valueOf(s, "stop-opacity");
  // Style declarations are applied after the attributes and so override them. A property other
  // than these two is refused.
  if (auto st = attributeOf(s, "style")) {
    auto decls = source_.parsing(s, "style", [&] { return SvgValueParser::style(st->value()); });
    for (auto& [k, v] : decls) {
      if (k == "stop-color") color = v;
      else if (k == "stop-opacity") opacity = v;
      else source_.fail(s, "unsupported style property '" + k + "'");
    }
  }
  GradientStop stop;
  bool percent = false;
  // A percentage arrives as a fraction. Offsets of 0.6, 0.4 and 150% end up as 0.6, 0.6 and 1.
  if (auto o = attributeOf(s, "offset"))
    stop.offset = source_.parsing(s, "offset", [&] { return SvgValueParser::numberOrPercent(o->value(), percent); });
  // Offsets are clamped to 0..1 and never go back.
  stop.offset = std::max(previous_offset, std::clamp(stop.offset, 0.0, 1.0));
  stop.color = color.empty() ? Color{} : source_.parsing(s, "stop-color", [&] { return SvgValueParser::color(color); });
  if (!opacity.empty())
    stop.color.a = std::clamp(source_.parsing(s, "stop-opacity", [&] { return SvgValueParser::number(opacity); }), 0.0, 1.0);
  return stop;
}

// Checks every gradient once, where it stands, so faults name the gradient itself.
void SvgGradients::check(const XmlNode* g) const {
  SvgAttributeRules::check(g, source_);
  std::vector<const XmlNode*> chain = chainOf(g);
  // The stops are thrown away; the call is made for the faults it reports.
  stopsOf(chain);
  if (auto u = attributeOf(g, "gradientUnits")) {
    std::string v = u->value();
    if (v != "userSpaceOnUse" && v != "objectBoundingBox")
      source_.fail(g, "gradientUnits must be userSpaceOnUse or objectBoundingBox");
  }
  // paint() takes any value but reflect and repeat as pad, so a misspelt one has to be caught
  // here.
  if (auto sm = attributeOf(g, "spreadMethod")) {
    std::string v = sm->value();
    if (v != "pad" && v != "reflect" && v != "repeat") source_.fail(g, "spreadMethod must be pad, reflect or repeat");
  }
  if (auto t = attributeOf(g, "gradientTransform"))
    source_.parsing(g, "gradientTransform", [&] { return SvgValueParser::transform(t->value()); });
}

// A gradient paint for an outline whose own bounds are `box`.
// Nothing when the gradient is in bounding-box units and the box has no area: it has no space to
// be drawn in.
std::optional<Paint> SvgGradients::paint(const XmlNode* user, const std::string& id, const Rectangle& box) const {
  const Gradient& gradient = byId(user, id);
  std::vector<const XmlNode*> chain = chainOf(gradient.node);
  std::vector<GradientStop> stops = stopsOf(chain);
  if (stops.empty()) return Paint::solid(Color{0, 0, 0, 0});  // a gradient without stops paints nothing
  // One stop is a flat colour that needs no space, so this comes before the box test and works for
  // a box without area too.
  if (stops.size() == 1) return Paint::solid(stops[0].color);

  const XmlNode* unitsNode = withAttribute(chain, "gradientUnits");
  bool userSpace = unitsNode && std::string(valueOf(unitsNode, "gradientUnits")) == "userSpaceOnUse";
  // A side of zero would flatten the box mapping at the end, leaving no way to tell the gradient's
  // points apart.
  if (!userSpace && (box.width <= 0 || box.height <= 0)) return std::nullopt;

  // In bounding-box units every coordinate is a fraction of the box; otherwise a length.
  auto coord = [&](const char* attr, Axis axis, const char* fallback) {
    // The value may come from an inherited gradient, and a fault is then reported at that one.
    const XmlNode* from = withAttribute(chain, attr);
    std::string text = from ? valueOf(from, attr) : fallback;
    bool percent = false;
    double v = source_.parsing(from ? from : gradient.node, std::string("attribute '") + attr + "'",
                       [&] { return SvgValueParser::numberOrPercent(text, percent); });
    // In box units a percentage is already the fraction wanted: 50% is 0.5. In user space it still
    // has to be multiplied, so 50% of a length of 400 is 200.
    if (!percent || !userSpace) return v;
    double base = viewport_.length(axis);
    if (base <= 0) source_.fail(from ? from : gradient.node, std::string("attribute '") + attr + "': a percentage needs the size of the <svg>");
    return v * base;
  };

  Paint p;
  p.stops = std::move(stops);
  if (gradient.radial) {
    p.kind = Paint::Kind::RadialGradient;
    p.cx = coord("cx", Axis::X, "50%");
    p.cy = coord("cy", Axis::Y, "50%");
    p.r = coord("r", Axis::Diagonal, "50%");
    const XmlNode* fxNode = withAttribute(chain, "fx");
    const XmlNode* fyNode = withAttribute(chain, "fy");
    // The focus follows the centre already worked out, inherited or not, when no gradient in the
    // chain sets it. The "50%" passed here is therefore never used.
    p.fx = fxNode ? coord("fx", Axis::X, "50%") : p.cx;
    p.fy = fyNode ? coord("fy", Axis::Y, "50%") : p.cy;
  } else {
    p.kind = Paint::Kind::LinearGradient;
    p.x1 = coord("x1", Axis::X, "0%");
    p.y1 = coord("y1", Axis::Y, "0%");
    p.x2 = coord("x2", Axis::X, "100%");
    p.y2 = coord("y2", Axis::Y, "0%");
  }
  if (const XmlNode* s = withAttribute(chain, "spreadMethod")) {
    std::string v = valueOf(s, "spreadMethod");
    p.spread = v == "reflect" ? GradientSpread::Reflect : v == "repeat" ? GradientSpread::Repeat : GradientSpread::Pad;
  }
  Matrix gt;
  if (const XmlNode* t = withAttribute(chain, "gradientTransform"))
    gt = source_.parsing(t, "gradientTransform", [&] { return SvgValueParser::transform(valueOf(t, "gradientTransform")); });
  // In box units the gradient's own transform works on fractions, inside the mapping to the box.
  // Without one, the point (0.5, 0.5) in a box at (10, 20) of 200 by 100 lands on (110, 70).
  p.gradientTransform = userSpace ? gt : Matrix{box.width, 0, 0, box.height, box.x, box.y} * gt;
  return p;
}

}  // namespace runtime
