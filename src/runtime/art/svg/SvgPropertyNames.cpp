/*
 * Sorts property names into those SvgStyleReader handles by name, those it accepts at some or all
 * values without effect, and those ignored by their prefix. isProperty joins the three groups and
 * decides which XML attributes the reader treats as style. inertValues and isIgnored are asked
 * later, by applyProperty, when none of its own branches has matched. The tables are built on
 * first use and do not change afterwards.
 */
#include "runtime/art/svg/SvgPropertyNames.h"

#include <map>

namespace runtime {

namespace {

// A name added here also needs a branch in SvgStyleReader::applyProperty, or it falls through to
// the last else there and is refused as unsupported.
const std::set<std::string>& styleProperties() {
  static const std::set<std::string> names = {
      "fill",           "stroke",          "opacity",          "fill-opacity",      "stroke-opacity",
      "stroke-width",   "stroke-linejoin", "stroke-linecap",   "stroke-miterlimit", "fill-rule",
      "display",        "stroke-dasharray", "stroke-dashoffset", "paint-order",     "color",
      "visibility",     "clip-path",       "clip-rule",        "filter",            "transform-origin",
      "marker",         "marker-start",    "marker-mid",       "marker-end",        "mask"};
  return names;
}

// Maps a name to its accepted values. font-size, text-anchor and some others are listed although
// applyProperty reads them, because its own branches come before this lookup.
const std::map<std::string, std::set<std::string>>& inertProperties() {
  // Has to be declared before names, whose entries copy it.
  static const std::set<std::string> any;
  static const std::map<std::string, std::set<std::string>> names = {
      {"mix-blend-mode", {"normal"}},
      {"isolation", {"auto", "isolate"}}, {"vector-effect", {"none"}},
      {"font", any}, {"font-family", any}, {"font-size", any}, {"font-weight", any}, {"font-style", any},
      {"font-variant", any}, {"font-stretch", any}, {"font-size-adjust", any}, {"font-kerning", any},
      {"font-feature-settings", any}, {"font-variation-settings", any}, {"font-variant-ligatures", any},
      {"font-variant-caps", any}, {"font-variant-numeric", any}, {"font-variant-east-asian", any},
      {"line-height", any}, {"letter-spacing", any}, {"word-spacing", any}, {"text-anchor", any},
      {"text-align", any}, {"text-decoration", any}, {"text-decoration-line", any}, {"text-decoration-style", any},
      {"text-decoration-color", any}, {"text-indent", any}, {"text-transform", any}, {"text-orientation", any},
      {"writing-mode", any}, {"direction", any}, {"unicode-bidi", any}, {"baseline-shift", any},
      {"dominant-baseline", any}, {"alignment-baseline", any}, {"glyph-orientation-vertical", any},
      {"glyph-orientation-horizontal", any}, {"kerning", any}, {"white-space", any}, {"inline-size", any},
      {"shape-inside", any}, {"shape-padding", any}, {"shape-margin", any}, {"overflow", any},
      {"enable-background", any}, {"shape-rendering", any}, {"color-rendering", any}, {"image-rendering", any},
      {"text-rendering", any}, {"color-interpolation", any}, {"color-interpolation-filters", any},
      {"color-profile", any}, {"buffered-rendering", any}, {"stop-color", any}, {"stop-opacity", any},
      {"flood-color", any}, {"flood-opacity", any}, {"lighting-color", any}, {"solid-color", any},
      {"solid-opacity", any}, {"pointer-events", any}, {"cursor", any}, {"transform-box", any},
  };
  return names;
}

bool hasPrefix(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

}  // namespace

const std::set<std::string>* SvgPropertyNames::inertValues(const std::string& name) {
  auto it = inertProperties().find(name);
  // The pointer leads into the static table, so callers neither own nor free it.
  return it == inertProperties().end() ? nullptr : &it->second;
}

bool SvgPropertyNames::isIgnored(const std::string& name) {
  // Vendor properties (a leading "-", as "-inkscape-stroke") are the editors' own; every font and text
  // property acts on text alone.
  return (!name.empty() && name[0] == '-') || hasPrefix(name, "font-") || hasPrefix(name, "text-");
}

bool SvgPropertyNames::isProperty(const std::string& name) {
  // A name unknown here, such as x or d, is skipped as an attribute, but inside a style it still
  // reaches applyProperty and is refused.
  return styleProperties().count(name) || inertProperties().count(name) || isIgnored(name);
}

}  // namespace runtime
