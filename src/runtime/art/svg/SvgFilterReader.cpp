/*
 * Walks the children of one <filter> element and turns each effect into one or more steps, whose
 * inputs are keyword constants or indices into the growing list. The constructor settles both unit
 * systems first, because later lengths depend on them. steps() sends each child through a table to
 * its reader, which resolves its inputs, converts its lengths and appends its step, so document
 * order decides what an unnamed input means. region() reads only the filter's own attributes and
 * does not depend on steps() having run.
 */
#include "runtime/art/svg/SvgFilterReader.h"

#include <cmath>

#include "runtime/art/svg/SvgAttributeRules.h"
#include "runtime/art/svg/SvgValueParser.h"

namespace runtime {

using namespace svg_xml;

// The source and the node are kept by reference and pointer, so both must outlive the reader; the
// use is copied.
SvgFilterReader::SvgFilterReader(const SvgXmlSource& source, const XmlNode* filter, const Use& use)
    : source_(source), filter_(filter), use_(use) {
  SvgAttributeRules::check(filter, source);
  std::string units = valueOf(filter, "filterUnits"), primitive = valueOf(filter, "primitiveUnits");
  userSpace_ = units == "userSpaceOnUse";
  // The two defaults are opposite: without attributes the region is in fractions of the box, while
  // the primitives' lengths are in user space.
  primitiveBox_ = primitive == "objectBoundingBox";
  if (!units.empty() && !userSpace_ && units != "objectBoundingBox")
    source.fail(filter, "filterUnits must be userSpaceOnUse or objectBoundingBox");
  if (!primitive.empty() && !primitiveBox_ && primitive != "userSpaceOnUse")
    source.fail(filter, "primitiveUnits must be userSpaceOnUse or objectBoundingBox");
}

ArtFilter SvgFilterReader::steps() {
  for (const XmlNode* child = filter_->first_node(); child; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    std::string name = child->name();
    // Metadata and editor elements are passed over without a word; any other name goes on to
    // readPrimitive, which refuses those it does not know.
    if (isMetadata(name) || isEditorNamespaced(name)) continue;
    readPrimitive(child);
  }
  if (result_.steps.empty()) source_.fail(filter_, "a <filter> without effects is not supported");
  // The list is moved out while named_ keeps its indices, so this is to be called once per reader.
  return std::move(result_);
}

void SvgFilterReader::readPrimitive(const XmlNode* node) {
  std::string name = node->name();
  using Reading = void (SvgFilterReader::*)(const XmlNode*);
  // Built once and shared by all readers. It holds member pointers, so a new effect needs an entry
  // here and a method of the same signature.
  static const std::map<std::string, Reading> readers = {
      {"feGaussianBlur", &SvgFilterReader::readBlur},       {"feOffset", &SvgFilterReader::readOffset},
      {"feFlood", &SvgFilterReader::readFlood},             {"feComposite", &SvgFilterReader::readComposite},
      {"feMerge", &SvgFilterReader::readMerge},             {"feColorMatrix", &SvgFilterReader::readColorMatrix},
      {"feDropShadow", &SvgFilterReader::readDropShadow},
  };
  auto reader = readers.find(name);
  if (reader == readers.end())
    source_.fail(node, "unsupported filter effect: a <filter> may hold feGaussianBlur, feOffset, feFlood, feComposite, "
                       "feMerge, feColorMatrix and feDropShadow");
  // The name is looked up before the attributes are checked, so an unknown effect is reported as
  // such and not for one of its attributes.
  SvgAttributeRules::check(node, source_);
  (this->*reader->second)(node);
}

// Fills in what all kinds of step share. The fields a reader does not set keep the defaults of
// FilterStep.
FilterStep SvgFilterReader::stepOf(const XmlNode* node, FilterStep::Kind kind) const {
  FilterStep step;
  step.kind = kind;
  step.linearRGB = linearLight(node);
  return step;
}

// Readers must resolve their inputs before calling this: once the step is in the list, an input
// without a name would mean the step itself.
int SvgFilterReader::add(const XmlNode* node, FilterStep step) {
  result_.steps.push_back(std::move(step));
  int index = static_cast<int>(result_.steps.size()) - 1;
  std::string name = valueOf(node, "result");
  // A repeated name points to the newest step from here on. Steps read earlier already hold plain
  // indices, so they keep the input they had.
  if (!name.empty()) named_[name] = index;
  return index;
}

// An input by name: a keyword, an earlier result, or by default the previous step's result (the
// element itself for the first step). A name no earlier step gave counts as no name at all.
int SvgFilterReader::input(const XmlNode* node, const char* attribute) const {
  std::string name(SvgValueParser::trim(valueOf(node, attribute)));
  if (name == "SourceGraphic") return FilterStep::kSourceGraphic;
  if (name == "SourceAlpha") return FilterStep::kSourceAlpha;
  // These keywords are refused by name, since otherwise they would pass as unknown names and
  // quietly stand for the previous step.
  if (name == "BackgroundImage" || name == "BackgroundAlpha" || name == "FillPaint" || name == "StrokePaint")
    source_.fail(node, std::string(attribute) + "=\"" + name + "\" is not supported: only SourceGraphic, SourceAlpha "
                       "and the results of earlier effects");
  auto named = named_.find(name);
  if (named != named_.end()) return named->second;
  // With two steps read, a missing name gives index 1, the second of them.
  return result_.steps.empty() ? FilterStep::kSourceGraphic : static_cast<int>(result_.steps.size()) - 1;
}

// Only a missing attribute gives the fallback; one that is present but cannot be parsed is
// reported at the node.
double SvgFilterReader::number(const XmlNode* node, const char* attribute, double fallback) const {
  const XmlAttribute* a = attributeOf(node, attribute);
  if (!a) return fallback;
  return source_.parsing(node, std::string("attribute '") + attribute + "'", [&] { return SvgValueParser::number(a->value()); });
}

// Deviations along the element's axes, into the art's (whose user space may be scaled).
std::pair<double, double> SvgFilterReader::deviation(const XmlNode* node, const char* fallback) const {
  // The fallback is text, so that a default goes through the same parsing and checks as a written
  // value.
  const char* text = attributeOf(node, "stdDeviation") ? valueOf(node, "stdDeviation") : fallback;
  std::vector<double> d = source_.parsing(node, "stdDeviation", [&] { return SvgValueParser::numberList(text); });
  // The test for an empty list must come first, as d[0] and d.back() need an element. With one
  // number both are the same, so "3" blurs by 3 along both axes.
  if (d.empty() || d.size() > 2 || d[0] < 0 || d.back() < 0)
    source_.fail(node, "stdDeviation must be one or two numbers, not negative");
  double x = d[0], y = d.back();
  // In box units the numbers are fractions: 0.1 on a box of 200 by 50 becomes 20 and 5.
  if (primitiveBox_) x *= use_.box.width, y *= use_.box.height;
  const Matrix& m = use_.ctm;
  // Each deviation is scaled by the length its axis has after the matrix, so a rotation alone
  // changes nothing. With a = 0 and b = 2, a quarter turn at double size, a deviation of 4 along x
  // becomes 8.
  return {x * std::hypot(m.a, m.b), y * std::hypot(m.c, m.d)};
}

// A shift in the element's user space, as a vector of the art's.
std::pair<double, double> SvgFilterReader::shift(const XmlNode* node, double fallback) const {
  double dx = number(node, "dx", fallback), dy = number(node, "dy", fallback);
  if (primitiveBox_) dx *= use_.box.width, dy *= use_.box.height;
  const Matrix& m = use_.ctm;
  // The matrix's translation is left out because a shift has no position. With a = 0, b = 2, c =
  // -2, d = 0, a shift of (3, 0) becomes (0, 6).
  return {m.a * dx + m.c * dy, m.b * dx + m.d * dy};
}

std::string SvgFilterReader::property(const XmlNode* node, const char* name) const {
  std::string value = valueOf(node, name);
  if (auto st = attributeOf(node, "style")) {
    auto decls = source_.parsing(node, "style", [&] { return SvgValueParser::style(st->value()); });
    // The loop runs to the end, so the last of several declarations of the same property wins.
    for (auto& [k, v] : decls)
      if (k == name) value = v;
  }
  return std::string(SvgValueParser::trim(value));
}

// Filters work on linear light unless the primitive or its filter says sRGB.
bool SvgFilterReader::linearLight(const XmlNode* node) const {
  std::string own = property(node, "color-interpolation-filters");
  // The search goes from the primitive to its <filter> and no further; "inherit" on the filter
  // itself then counts as the default.
  std::string value = own.empty() || own == "inherit" ? property(filter_, "color-interpolation-filters") : own;
  if (value.empty() || value == "inherit" || value == "auto" || value == "linearRGB") return true;
  if (value == "sRGB") return false;
  source_.fail(node, "color-interpolation-filters must be auto, sRGB or linearRGB");
}

Color SvgFilterReader::flood(const XmlNode* node) const {
  std::string color = property(node, "flood-color"), opacity = property(node, "flood-opacity");
  Color c{0, 0, 0, 1};
  // currentColor is settled here from the element that uses the filter, before the parser sees the
  // text.
  if (color == "currentColor" || color == "currentcolor") c = use_.currentColor;
  else if (!color.empty()) c = source_.parsing(node, "flood-color", [&] { return SvgValueParser::color(color); });
  if (!opacity.empty()) {
    bool percent = false;
    double o = source_.parsing(node, "flood-opacity", [&] { return SvgValueParser::numberOrPercent(opacity, percent); });
    // The opacity multiplies the alpha the colour already has: alpha 0.5 with an opacity of "50%"
    // gives 0.25. Values outside 0..1 are clamped, not refused.
    c.a *= std::clamp(o, 0.0, 1.0);
  }
  return c;
}

void SvgFilterReader::readBlur(const XmlNode* node) {
  FilterStep step = stepOf(node, FilterStep::Kind::Blur);
  step.inputs = {input(node, "in")};
  std::tie(step.x, step.y) = deviation(node, "0");
  add(node, std::move(step));
}

void SvgFilterReader::readOffset(const XmlNode* node) {
  FilterStep step = stepOf(node, FilterStep::Kind::Offset);
  step.inputs = {input(node, "in")};
  std::tie(step.x, step.y) = shift(node, 0);
  add(node, std::move(step));
}

// A flood draws from nothing, so its inputs stay empty.
void SvgFilterReader::readFlood(const XmlNode* node) {
  FilterStep step = stepOf(node, FilterStep::Kind::Flood);
  step.flood = flood(node);
  add(node, std::move(step));
}

void SvgFilterReader::readComposite(const XmlNode* node) {
  using Op = FilterStep::Operator;
  static const std::map<std::string, Op> operators = {{"over", Op::Over}, {"in", Op::In},   {"out", Op::Out},
                                                      {"atop", Op::Atop}, {"xor", Op::Xor}, {"arithmetic", Op::Arithmetic}};
  FilterStep step = stepOf(node, FilterStep::Kind::Composite);
  std::string op(SvgValueParser::trim(valueOf(node, "operator")));
  auto found = operators.find(op.empty() ? "over" : op);
  if (found == operators.end()) source_.fail(node, "operator must be over, in, out, atop, xor or arithmetic");
  step.op = found->second;
  // Without names both inputs are the same previous step, as this one is not in the list yet.
  step.inputs = {input(node, "in"), input(node, "in2")};
  const char* names[4] = {"k1", "k2", "k3", "k4"};
  // The four factors are read whatever the operator, so a malformed one is refused even where the
  // operator is not arithmetic.
  for (int i = 0; i < 4; ++i) step.k[static_cast<size_t>(i)] = number(node, names[i], 0);
  add(node, std::move(step));
}

void SvgFilterReader::readMerge(const XmlNode* node) {
  FilterStep step = stepOf(node, FilterStep::Kind::Merge);
  for (const XmlNode* child = node->first_node(); child; child = child->next_sibling()) {
    if (child->type() != rapidxml::node_element) continue;
    std::string name = child->name();
    if (isMetadata(name) || isEditorNamespaced(name)) continue;
    if (name != "feMergeNode") source_.fail(child, "only <feMergeNode> may appear in an <feMerge>");
    SvgAttributeRules::check(child, source_);
    // Inputs keep the order of the nodes. The merge is added only after the loop, so a node
    // without "in" means the step before the whole <feMerge>, not the node before it.
    step.inputs.push_back(input(child, "in"));
  }
  add(node, std::move(step));
}

void SvgFilterReader::readColorMatrix(const XmlNode* node) {
  FilterStep step = stepOf(node, FilterStep::Kind::ColorMatrix);
  step.inputs = {input(node, "in")};
  std::string type(SvgValueParser::trim(valueOf(node, "type")));
  const XmlAttribute* given = attributeOf(node, "values");
  std::vector<double> v = given ? source_.parsing(node, "values", [&] { return SvgValueParser::numberList(given->value()); })
                                : std::vector<double>{};
  auto& m = step.matrix;
  // A matrix without values leaves the step's matrix as FilterStep sets it up.
  if (type.empty() || type == "matrix") {
    // Four rows of five: each output channel has a factor for red, green, blue and alpha, then a
    // constant.
    if (given && v.size() != 20) source_.fail(node, "values must be 20 numbers for a matrix");
    if (given) std::copy(v.begin(), v.end(), m.begin());
  } else if (type == "saturate" || type == "hueRotate") {
    if (v.size() > 1) source_.fail(node, "values must be one number for " + type);
    // Both defaults leave the colours as they are: saturate 1 gives 0.213 + 0.787 = 1 on the
    // diagonal and 0 beside it, and so does a rotation by 0 degrees.
    double s = v.empty() ? (type == "saturate" ? 1 : 0) : v[0];
    // The luminance weights, and how far each channel strays from them.
    if (type == "saturate") {
      // Each colour row adds up to 1 for any s, so greys stay put. At s = 0 the three rows are
      // equal and the result is grey.
      m = {0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s, 0, 0,
           0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s, 0, 0,
           0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s, 0, 0,
           0, 0, 0, 1, 0};
    } else {
      // The angle is given in degrees. Here too each colour row adds up to 1 whatever the angle,
      // so greys are not tinted.
      double c = std::cos(s * M_PI / 180), n = std::sin(s * M_PI / 180);
      m = {0.213 + c * 0.787 - n * 0.213, 0.715 - c * 0.715 - n * 0.715, 0.072 - c * 0.072 + n * 0.928, 0, 0,
           0.213 - c * 0.213 + n * 0.143, 0.715 + c * 0.285 + n * 0.140, 0.072 - c * 0.072 - n * 0.283, 0, 0,
           0.213 - c * 0.213 - n * 0.787, 0.715 - c * 0.715 + n * 0.715, 0.072 + c * 0.928 + n * 0.072, 0, 0,
           0, 0, 0, 1, 0};
    }
  } else if (type == "luminanceToAlpha") {
    // The colour rows are zero and alpha comes from the colours alone, not from the input's alpha:
    // white gives 0.2125 + 0.7154 + 0.0721 = 1.
    m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2125, 0.7154, 0.0721, 0, 0};
  } else {
    source_.fail(node, "type must be matrix, saturate, hueRotate or luminanceToAlpha");
  }
  add(node, std::move(step));
}

// The shadow of the input, blurred, shifted and flooded with its colour, under the input itself.
void SvgFilterReader::readDropShadow(const XmlNode* node) {
  // Resolved before any step is pushed; afterwards a missing name would mean one of the shadow's
  // own steps.
  int in = input(node, "in");
  FilterStep blur = stepOf(node, FilterStep::Kind::Blur);
  blur.inputs = {in};
  std::tie(blur.x, blur.y) = deviation(node, "2");
  FilterStep offset = stepOf(node, FilterStep::Kind::Offset);
  std::tie(offset.x, offset.y) = shift(node, 2);
  FilterStep colour = stepOf(node, FilterStep::Kind::Flood);
  colour.flood = flood(node);
  FilterStep shadow = stepOf(node, FilterStep::Kind::Composite);
  shadow.op = FilterStep::Operator::In;
  FilterStep merged = stepOf(node, FilterStep::Kind::Merge);
  // The steps refer to each other by their place from here, so the order of the pushes is fixed.
  // With three steps before, blur is 3, offset 4, flood 5, composite 6 and merge 7.
  int blurred = static_cast<int>(result_.steps.size());
  // The inner steps are pushed directly, without add(), so that the result name goes to the merge
  // alone.
  result_.steps.push_back(blur);
  offset.inputs = {blurred};
  result_.steps.push_back(offset);
  result_.steps.push_back(colour);
  // The flood comes first and the shifted blur second: the "in" operator keeps the colour where
  // the blur has coverage.
  shadow.inputs = {blurred + 2, blurred + 1};
  result_.steps.push_back(shadow);
  // The shadow is listed before the input so that it lies underneath.
  merged.inputs = {blurred + 3, in};
  add(node, std::move(merged));
}

// The region, by default the box grown by a tenth on each side.
double SvgFilterReader::regionCoordinate(const char* attribute, bool horizontal, const char* fallback, double origin,
                                         double size) const {
  // A missing attribute takes the fallback text, which is parsed like a written one.
  std::string text = attributeOf(filter_, attribute) ? valueOf(filter_, attribute) : fallback;
  bool percent = false;
  double v = source_.parsing(filter_, std::string("attribute '") + attribute + "'",
                             [&] { return SvgValueParser::numberOrPercent(text, percent); });
  if (userSpace_) return percent ? v * (horizontal ? use_.viewportWidth : use_.viewportHeight) : v;
  // In box units a number and a percentage mean the same fraction, so -0.1 and -10% agree. A box
  // at 10 and 200 wide gives 10 - 20 = -10 for x.
  return origin + v * size;
}

std::optional<Rectangle> SvgFilterReader::region() const {
  const Rectangle& box = use_.box;
  double x = regionCoordinate("x", true, "-10%", box.x, box.width);
  double y = regionCoordinate("y", false, "-10%", box.y, box.height);
  // Width and height are sizes, not positions, so their origin is 0: 120% of 200 is 240.
  double w = regionCoordinate("width", true, "120%", 0, box.width);
  double h = regionCoordinate("height", false, "120%", 0, box.height);
  // Written as a negated comparison so that a NaN is caught along with zero and negative sizes.
  if (!(w > 0) || !(h > 0)) return std::nullopt;
  return Rectangle{x, y, w, h};
}

}  // namespace runtime
