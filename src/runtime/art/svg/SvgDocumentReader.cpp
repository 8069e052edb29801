#include "runtime/art/svg/SvgDocumentReader.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "runtime/art/ArtError.h"
#include "runtime/art/VectorArt.h"
#include "runtime/content/BitmapDecoder.h"
#include "runtime/art/svg/SvgViewBoxFit.h"
#include "runtime/art/svg/SvgDataUrl.h"
#include "runtime/art/svg/SvgMarkerVertices.h"
#include "runtime/art/svg/SvgPathParser.h"
#include "runtime/art/svg/SvgPropertyNames.h"
#include "runtime/art/svg/SvgStyleSheet.h"
#include "runtime/art/svg/SvgSyntaxError.h"
#include "runtime/art/svg/SvgValueParser.h"
#include "runtime/art/svg/SvgAttributeRules.h"
#include "runtime/art/svg/SvgFilterReader.h"
#include "runtime/art/svg/SvgGradients.h"
#include "runtime/art/svg/SvgImageSource.h"
#include "runtime/art/svg/SvgLengths.h"
#include "runtime/art/svg/SvgShapeOutline.h"
#include "runtime/art/svg/SvgStyleReader.h"
#include "runtime/art/svg/SvgTextRows.h"
#include "runtime/art/svg/SvgViewport.h"
#include "runtime/art/svg/SvgXmlSource.h"

namespace runtime {

namespace {

using namespace svg_xml;
using Axis = SvgViewport::Axis;

// Copies made through <use> in one file, at most: nested uses multiply, and a small hostile file
// must not expand into millions of shapes.
constexpr size_t kMaxInstances = 100000;

bool isShape(const std::string& n) {
  return n == "path" || n == "rect" || n == "circle" || n == "ellipse" || n == "line" || n == "polyline" ||
         n == "polygon";
}
bool isGradient(const std::string& n) { return n == "linearGradient" || n == "radialGradient"; }

class Reader {
 public:
  Reader(const std::string& text, const std::string& file) : source_(text, file) {}

  SvgDocument read() {
    const XmlNode* root = source_.parse(SvgDocumentReader::kMaxNesting);
    if (!root || std::string(root->name()) != "svg") source_.failAt(0, "the document element must be <svg>");
    if (const XmlNode* second = root->next_sibling()) source_.fail(second, "a second document element after <svg>");
    checkAttributes(root);
    readViewport(root);
    collectGradients(root, 1);
    ElementStyle style = styleOf(root, ElementStyle{});
    walkChildren(root, ownTransform(root), style, 1);
    fadeAsLayer(0, style.opacity);
    // Inner groups end first; painters want the outer layer of a run first.
    std::stable_sort(doc_.layers.begin(), doc_.layers.end(), [](const ArtLayer& a, const ArtLayer& b) {
      return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
    });
    return std::move(doc_);
  }

 private:
  // The nesting was measured before parsing; this keeps the recursive walks bounded on their own.
  void checkDepth(const XmlNode* node, int depth) const {
    if (depth > SvgDocumentReader::kMaxNesting) source_.fail(node, SvgXmlSource::tooDeep(SvgDocumentReader::kMaxNesting));
  }
  // ---- checks
  void checkAttributes(const XmlNode* node) const { SvgAttributeRules::check(node, source_); }

  // ---- viewport, for percentages
  void readViewport(const XmlNode* svg) {
    if (auto vb = attributeOf(svg, "viewBox")) {
      std::vector<double> n = source_.parsing(svg, "viewBox", [&] { return SvgValueParser::numberList(vb->value()); });
      if (n.size() != 4 || n[2] < 0 || n[3] < 0) source_.fail(svg, "viewBox must be four numbers: x y width height");
      doc_.viewBox = {n[0], n[1], n[2], n[3]};
    }
    bool pw = false, ph = false;
    if (auto w = attributeOf(svg, "width"))
      doc_.width = source_.parsing(svg, "width", [&] { return SvgValueParser::numberOrPercent(w->value(), pw); });
    if (auto h = attributeOf(svg, "height"))
      doc_.height = source_.parsing(svg, "height", [&] { return SvgValueParser::numberOrPercent(h->value(), ph); });
    if (pw) doc_.width = 0;
    if (ph) doc_.height = 0;
    viewport_.width = attributeOf(svg, "viewBox") ? doc_.viewBox.width : doc_.width;
    viewport_.height = attributeOf(svg, "viewBox") ? doc_.viewBox.height : doc_.height;
  }

  double viewportLength(Axis axis) const { return viewport_.length(axis); }

  // A coordinate or length attribute; percentages are of the viewport.
  double length(const XmlNode* node, const char* attr, Axis axis, double fallback = 0) const {
    return lengths_.length(node, attr, axis, fallback);
  }
  double nonNegativeLength(const XmlNode* node, const char* attr, Axis axis) const {
    return lengths_.nonNegative(node, attr, axis);
  }

  // ---- gradients
  void collectGradients(const XmlNode* node, int depth) {
    checkDepth(node, depth);
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      std::string name = child->name();
      if (isMetadata(name) || isEditorNamespaced(name)) continue;
      if (name == "style") readStyleSheet(child);
      std::string id = valueOf(child, "id");
      if (isGradient(name)) gradients_.add(child);
      if (!id.empty()) by_id_.emplace(id, child);
      collectGradients(child, depth + 1);
    }
  }

  void readStyleSheet(const XmlNode* style) {
    std::string type = valueOf(style, "type");
    if (!type.empty() && type != "text/css") source_.fail(style, "a style sheet must be text/css");
    std::string css;
    for (const XmlNode* c = style->first_node(); c; c = c->next_sibling())
      if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata) css += c->value();
    source_.parsing(style, "style sheet", [&] {
      sheet_.add(css);
      return 0;
    });
  }

  // ---- patterns: a tile of art repeated
  bool isPattern(const std::string& id) const {
    auto found = by_id_.find(id);
    return found != by_id_.end() && std::string(found->second->name()) == "pattern";
  }

  // The pattern and the ones it takes attributes and content from through href, nearest first.
  std::vector<const XmlNode*> patternChain(const XmlNode* start) const {
    std::vector<const XmlNode*> chain{start};
    for (;;) {
      std::string ref = hrefOf(chain.back());
      if (ref.empty()) return chain;
      if (ref[0] == '\x01' || !isPattern(ref)) source_.fail(chain.back(), "href of a <pattern> must refer to a <pattern> in this file");
      const XmlNode* next = by_id_.at(ref);
      if (std::find(chain.begin(), chain.end(), next) != chain.end()) source_.fail(start, "pattern references form a loop");
      chain.push_back(next);
    }
  }

  // Nothing when the tile has no area (nothing to repeat).
  std::optional<Paint> patternPaint(const XmlNode* user, const std::string& id, const Rectangle& box) {
    const XmlNode* pattern = by_id_.at(id);
    std::vector<const XmlNode*> chain = patternChain(pattern);
    for (const XmlNode* p : chain) checkAttributes(p);
    auto given = [&](const char* attr) { return withAttribute(chain, attr); };
    auto text = [&](const char* attr, const char* fallback) {
      const XmlNode* from = given(attr);
      return std::string(from ? valueOf(from, attr) : fallback);
    };
    std::string units = text("patternUnits", "objectBoundingBox"), content_units = text("patternContentUnits", "userSpaceOnUse");
    for (const std::string& u : {units, content_units})
      if (u != "userSpaceOnUse" && u != "objectBoundingBox")
        source_.fail(pattern, "patternUnits and patternContentUnits must be userSpaceOnUse or objectBoundingBox");
    bool box_units = units == "objectBoundingBox";
    if (box_units && (box.width <= 0 || box.height <= 0)) return std::nullopt;
    auto coord = [&](const char* attr, Axis axis, double origin, double size) {
      bool percent = false;
      const XmlNode* from = given(attr) ? given(attr) : pattern;
      double v = source_.parsing(from, std::string("attribute '") + attr + "'",
                         [&] { return SvgValueParser::numberOrPercent(text(attr, "0"), percent); });
      if (!box_units) return percent ? v * viewportLength(axis) : v;
      return origin + v * size;
    };
    Rectangle tile{coord("x", Axis::X, box.x, box.width), coord("y", Axis::Y, box.y, box.height),
                   coord("width", Axis::X, 0, box.width), coord("height", Axis::Y, 0, box.height)};
    if (tile.width <= 0 || tile.height <= 0) return std::nullopt;
    // The content: its coordinates start at the tile's corner, fitted by a viewBox or in box units.
    Matrix content = Matrix::translation(tile.x, tile.y);
    if (const XmlNode* vb = given("viewBox")) {
      std::vector<double> n = source_.parsing(vb, "viewBox", [&] { return SvgValueParser::numberList(valueOf(vb, "viewBox")); });
      if (n.size() != 4 || n[2] <= 0 || n[3] <= 0) source_.fail(vb, "viewBox must be four numbers: x y width height");
      const XmlNode* aspect = given("preserveAspectRatio");
      content = content * fitted(aspect ? aspect : vb, {n[0], n[1], n[2], n[3]}, tile.width, tile.height);
    } else if (content_units == "objectBoundingBox") {
      content = content * Matrix{box.width, 0, 0, box.height, 0, 0};
    }
    const XmlNode* drawn = nullptr;
    for (const XmlNode* p : chain)
      if (p->first_node()) {
        drawn = p;
        break;
      }
    Paint paint;
    paint.kind = Paint::Kind::Pattern;
    paint.color = Color{0, 0, 0, 1};
    paint.imageRect = tile;
    if (const XmlNode* t = given("patternTransform"))
      paint.gradientTransform = source_.parsing(t, "patternTransform", [&] { return SvgValueParser::transform(valueOf(t, "patternTransform")); });
    paint.tile = tileArt(user, drawn, content);
    return paint;
  }

  // The pattern's content as art of its own, in the pattern's coordinates.
  std::shared_ptr<const VectorArt> tileArt(const XmlNode* user, const XmlNode* pattern, const Matrix& content) {
    if (!pattern) return VectorArt::make({});
    if (std::find(instancing_.begin(), instancing_.end(), pattern) != instancing_.end())
      source_.fail(user, "a <pattern> is painted within itself");
    if (instancing_.size() >= SvgDocumentReader::kMaxNesting) source_.fail(user, SvgXmlSource::tooDeep(SvgDocumentReader::kMaxNesting));
    if (++instanced_ > kMaxInstances)
      source_.fail(user, "<use> elements make more than " + std::to_string(kMaxInstances) + " copies in all");
    size_t mark = doc_.items.size(), layers_mark = doc_.layers.size();
    instancing_.push_back(pattern);
    walkChildren(pattern, content, styleOf(pattern, ElementStyle{}), static_cast<int>(instancing_.size()));
    instancing_.pop_back();
    std::vector<ShapeItem> items(std::make_move_iterator(doc_.items.begin() + static_cast<std::ptrdiff_t>(mark)),
                                 std::make_move_iterator(doc_.items.end()));
    std::vector<ArtLayer> layers(doc_.layers.begin() + static_cast<std::ptrdiff_t>(layers_mark), doc_.layers.end());
    for (ArtLayer& l : layers) l.begin -= mark, l.end -= mark;
    std::stable_sort(layers.begin(), layers.end(), [](const ArtLayer& a, const ArtLayer& b) {
      return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
    });
    doc_.items.resize(mark);
    doc_.layers.resize(layers_mark);
    return VectorArt::make(std::move(items), source_.file() + "#" + valueOf(pattern, "id"), std::move(layers));
  }

  // ---- style
  ElementStyle styleOf(const XmlNode* node, const ElementStyle& parent) const { return style_.styleOf(node, parent); }
  double lengthValue(const XmlNode* node, const std::string& property, const std::string& value, Axis axis) const {
    return style_.lengthValue(node, property, value, axis);
  }

  Matrix ownTransform(const XmlNode* node) const {
    auto t = attributeOf(node, "transform");
    if (!t) return {};
    return source_.parsing(node, "transform", [&] { return SvgValueParser::transform(t->value()); });
  }

  // ---- walking
  void walkChildren(const XmlNode* parent, const Matrix& ctm, const ElementStyle& style, int depth) {
    for (const XmlNode* child = parent->first_node(); child; child = child->next_sibling()) {
      switch (child->type()) {
        case rapidxml::node_element:
          walkElement(child, ctm, style, depth + 1);
          break;
        case rapidxml::node_data:
        case rapidxml::node_cdata:
          if (!SvgValueParser::trim(child->value()).empty()) source_.fail(parent, "unexpected text content");
          break;
        default:
          break;  // comments, processing instructions, doctype
      }
    }
  }

  void walkElement(const XmlNode* node, const Matrix& parent_ctm, const ElementStyle& parent_style, int depth) {
    checkDepth(node, depth);
    std::string name = node->name();
    if (isMetadata(name) || isEditorNamespaced(name) || name == "foreignObject") return;
    if (name == "defs") {
      checkAttributes(node);
      checkDefs(node, depth);
      return;
    }
    if (isGradient(name)) {
      gradients_.check(node);
      return;
    }
    if (name == "symbol" || name == "clipPath" || name == "filter" || name == "marker" || name == "mask" || name == "pattern")
      return;  // drawn only where used
    if (name == "style") return;  // read before the drawing
    if (name != "g" && name != "switch" && name != "use" && name != "svg" && name != "text" && name != "image" &&
        !isShape(name))
      source_.fail(node, "unsupported element");
    checkAttributes(node);
    if (!passesConditions(node)) return;
    ElementStyle style = styleOf(node, parent_style);
    Point o = style.transformOrigin;
    Matrix ctm = parent_ctm * Matrix::translation(o.x, o.y) * ownTransform(node) * Matrix::translation(-o.x, -o.y);
    size_t begin = doc_.items.size();
    if (name == "g") {
      walkChildren(node, ctm, style, depth);
    } else if (name == "switch") {
      if (const XmlNode* chosen = chosenChild(node)) walkElement(chosen, ctm, style, depth + 1);
    } else if (name == "use") {
      walkUse(node, ctm, style, depth);
    } else if (name == "svg") {
      Viewport vp = viewportOf(node, node);
      walkChildrenIn(vp.size, node, ctm * vp.content, style, depth);
      cutToViewport(node, begin, ctm, vp.box);
    } else if (name == "text") {
      readText(node, ctm, style);
    } else if (name == "image") {
      checkNoChildren(node);
      addImage(node, ctm, style);
    } else {
      checkNoChildren(node);
      addShape(node, name, ctm, style);
    }
    // A <use>'s x and y move its filter, clip and mask with the copy, as a transform would.
    Matrix layers_ctm = name == "use" ? ctm * Matrix::translation(length(node, "x", Axis::X), length(node, "y", Axis::Y)) : ctm;
    if (!style.filter.empty()) filterAsLayer(node, begin, layers_ctm, style);
    bool single = isShape(name) || name == "text" || name == "image";  // its opacity is on its items
    if (!style.clipPath.empty()) clipAsLayer(node, begin, layers_ctm, single ? 1 : style.opacity, style.clipPath, depth);
    else if (!single) fadeAsLayer(begin, style.opacity);
    if (!style.mask.empty()) maskAsLayer(node, begin, layers_ctm, style.mask, depth);
    registerElement(node, begin);
  }

  // ---- text: rows of runs (SvgTextRows), each run an item
  void readText(const XmlNode* text, const Matrix& ctm, const ElementStyle& style) {
    size_t begin = doc_.items.size();
    SvgTextRows rows([&](const std::vector<SvgTextRows::Run>& runs, const Path& box) { addTextRow(runs, box, ctm); });
    readTextElement(text, style, preservesSpace(text, false), rows, 0);
    rows.finish();
    if (doc_.items.size() - begin > 1) fadeAsLayer(begin, style.opacity);
    else if (doc_.items.size() > begin) doc_.items[begin].opacity *= style.opacity;
  }

  static bool preservesSpace(const XmlNode* node, bool inherited) {
    if (auto sp = attributeOf(node, "xml:space")) return std::string(sp->value()) == "preserve";
    return inherited;
  }

  std::vector<double> positionList(const XmlNode* node, const char* attr, Axis axis) const {
    std::vector<double> values;
    if (const XmlAttribute* a = attributeOf(node, attr))
      for (const std::string& item : SvgValueParser::listItems(a->value()))
        values.push_back(lengthValue(node, std::string("attribute '") + attr + "'", item, axis));
    return values;
  }

  void readTextElement(const XmlNode* node, const ElementStyle& style, bool preserve, SvgTextRows& rows, int depth) {
    rows.enter({positionList(node, "x", Axis::X), positionList(node, "y", Axis::Y), positionList(node, "dx", Axis::X),
                positionList(node, "dy", Axis::Y)});
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling()) {
      if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) {
        rows.add(node, child->value(), style, preserve);
        continue;
      }
      if (child->type() != rapidxml::node_element) continue;
      std::string name = child->name();
      if (isMetadata(name) || isEditorNamespaced(name)) continue;
      if (name != "tspan") source_.fail(child, "unsupported element inside <" + std::string(node->name()) + ">");
      checkDepth(child, depth + 2);
      checkAttributes(child);
      ElementStyle inner = styleOf(child, style);
      if (inner.opacity < 1) source_.fail(child, "opacity on a <tspan> is not supported");
      readTextElement(child, inner, preservesSpace(child, preserve), rows, depth + 1);
    }
    rows.leave();
  }

  // A row's runs as items, each with the box all the row's glyphs lie in; anchored by the first.
  void addTextRow(const std::vector<SvgTextRows::Run>& runs, const Path& box, const Matrix& ctm) {
    if (!ctm.invertible()) return;
    Rectangle bounds = box.bounds();
    bool several = runs.size() > 1;
    TextAnchor anchor = runs.front().style.inherited.anchor;
    for (const SvgTextRows::Run& run : runs) {
      if (run.style.hidden) continue;
      const InheritedStyle& in = run.style.inherited;
      ShapeItem item;
      item.text = TextRun{run.text, in.fontFamily, in.fontSize, in.weight, in.italic, anchor, run.x, run.y, run.follows};
      item.path = box;
      if (in.visible) {
        item.fill = resolvePaint(run.owner, in.fill, in.fillOpacity, bounds, in.color);
        item.stroke = resolvePaint(run.owner, in.stroke, in.strokeOpacity, bounds, in.color);
      }
      item.strokeStyle = in.strokeStyle;
      if (item.strokeStyle.width <= 0) item.stroke.reset();
      item.transform = ctm;
      // An unpainted run still takes its room in a row of runs.
      if (!item.fill && !item.stroke && !several) continue;
      doc_.items.push_back(std::move(item));
    }
  }

  // The element of `kind` a property refers to by id.
  const XmlNode* referenced(const XmlNode* user, const std::string& property, const std::string& id, const char* kind) const {
    auto found = by_id_.find(id);
    if (found == by_id_.end() || std::string(found->second->name()) != kind)
      source_.fail(user, property + ": no <" + kind + "> with id '" + id + "'");
    return found->second;
  }

  // ---- filters: the element's items as one layer, through the filter's steps, within its region
  void filterAsLayer(const XmlNode* user, size_t begin, const Matrix& ctm, const ElementStyle& style) {
    size_t end = doc_.items.size();
    if (end == begin) return;
    const XmlNode* filter = referenced(user, "filter", style.filter, "filter");
    SvgFilterReader::Use use{ctm, boundsInUserSpace(begin, end, ctm), viewport_.width, viewport_.height, style.inherited.color};
    SvgFilterReader reader(source_, filter, use);
    ArtLayer layer{begin, end, 1, true, {}};
    layer.filter = std::make_shared<const ArtFilter>(reader.steps());
    if (std::optional<Rectangle> region = reader.region()) {
      ShapeItem shown;
      shown.path.addRect(region->x, region->y, region->width, region->height);
      shown.transform = ctm;
      shown.fill = Paint::solid(Color{0, 0, 0, 1});
      layer.clip.push_back(std::move(shown));
    }
    doc_.layers.push_back(std::move(layer));
  }

  // ---- clipping
  // The items drawn since `begin` as one layer, faded by `opacity` and shown only inside the
  // outlines of the <clipPath> `id`, which are read as any shapes are and then kept apart.
  void clipAsLayer(const XmlNode* user, size_t begin, const Matrix& ctm, double opacity, const std::string& id, int depth) {
    size_t end = doc_.items.size();
    if (end == begin) return;
    const XmlNode* clip = referenced(user, "clip-path", id, "clipPath");
    checkAttributes(clip);
    std::string units = valueOf(clip, "clipPathUnits");
    if (!units.empty() && units != "userSpaceOnUse" && units != "objectBoundingBox")
      source_.fail(clip, "clipPathUnits must be userSpaceOnUse or objectBoundingBox");
    ArtLayer layer{begin, end, opacity, true, {}};
    Matrix m = ctm * ownTransform(clip);
    if (units == "objectBoundingBox") {
      Rectangle box = boundsInUserSpace(begin, end, ctm);
      if (box.width <= 0 || box.height <= 0) {
        doc_.layers.push_back(std::move(layer));  // no box to clip to: nothing shows
        return;
      }
      m = m * Matrix{box.width, 0, 0, box.height, box.x, box.y};
    }
    if (std::find(instancing_.begin(), instancing_.end(), clip) != instancing_.end())
      source_.fail(user, "clip-path: <clipPath> '" + id + "' is used within itself");
    size_t mark = doc_.items.size(), layers_mark = doc_.layers.size();
    ElementStyle own = styleOf(clip, ElementStyle{});  // its own clip-path, read before its outlines
    instancing_.push_back(clip);
    ++clipping_;
    walkChildren(clip, m, own, depth);
    --clipping_;
    for (size_t i = mark; i < doc_.items.size(); ++i) {
      ShapeItem& item = doc_.items[i];
      item.fill = Paint::solid(Color{0, 0, 0, 1});
      item.stroke.reset();
      item.opacity = 1;
      layer.clip.push_back(std::move(item));
    }
    doc_.items.resize(mark);
    doc_.layers.resize(layers_mark);  // a group's opacity inside a clip changes nothing
    doc_.layers.push_back(std::move(layer));
    // A clip of the <clipPath> itself cuts its outlines: a second layer over the same items.
    if (!own.clipPath.empty()) clipAsLayer(clip, begin, ctm, 1, own.clipPath, depth + 1);
    instancing_.pop_back();
  }

  // ---- masks: the items since `begin` as one layer, shown as much as the <mask>'s content is light
  // (its luminance times its alpha), within the mask's region.
  void maskAsLayer(const XmlNode* user, size_t begin, const Matrix& ctm, const std::string& id, int depth) {
    size_t end = doc_.items.size();
    if (end == begin) return;
    const XmlNode* mask = referenced(user, "mask", id, "mask");
    checkAttributes(mask);
    std::string units = valueOf(mask, "maskUnits"), content_units = valueOf(mask, "maskContentUnits");
    for (const std::string* u : {&units, &content_units})
      if (!u->empty() && *u != "userSpaceOnUse" && *u != "objectBoundingBox")
        source_.fail(mask, "maskUnits and maskContentUnits must be userSpaceOnUse or objectBoundingBox");
    Rectangle box = boundsInUserSpace(begin, end, ctm);
    ArtLayer layer{begin, end, 1, true, {}};
    layer.masked = true;
    // The region: in bounding-box units by default, the box grown by a tenth on each side.
    bool user_space = units == "userSpaceOnUse";
    auto coord = [&](const char* attr, Axis axis, const char* fallback, double origin, double size) {
      std::string text = attributeOf(mask, attr) ? valueOf(mask, attr) : fallback;
      bool percent = false;
      double v = source_.parsing(mask, std::string("attribute '") + attr + "'", [&] { return SvgValueParser::numberOrPercent(text, percent); });
      if (user_space) return percent ? v * viewportLength(axis) : v;
      return origin + v * size;
    };
    Rectangle region{coord("x", Axis::X, "-10%", box.x, box.width), coord("y", Axis::Y, "-10%", box.y, box.height),
                     coord("width", Axis::X, "120%", 0, box.width), coord("height", Axis::Y, "120%", 0, box.height)};
    if (region.width > 0 && region.height > 0) {
      ShapeItem outline;
      outline.path.addRect(region.x, region.y, region.width, region.height);
      outline.transform = ctm;
      outline.fill = Paint::solid(Color{0, 0, 0, 1});
      layer.clip.push_back(std::move(outline));
    }
    Matrix m = ctm;
    if (content_units == "objectBoundingBox") {
      if (box.width <= 0 || box.height <= 0) {
        doc_.layers.push_back(std::move(layer));  // no box for the content: nothing shows
        return;
      }
      m = m * Matrix{box.width, 0, 0, box.height, box.x, box.y};
    }
    if (std::find(instancing_.begin(), instancing_.end(), mask) != instancing_.end())
      source_.fail(user, "mask: <mask> '" + id + "' is used within itself");
    size_t mark = doc_.items.size(), layers_mark = doc_.layers.size();
    instancing_.push_back(mask);
    ++masking_;
    walkChildren(mask, m, styleOf(mask, ElementStyle{}), depth);
    --masking_;
    instancing_.pop_back();
    // The content's own layers are folded into its items' opacity: a mask's content is drawn flat.
    for (size_t l = layers_mark; l < doc_.layers.size(); ++l)
      for (size_t i = doc_.layers[l].begin; i < doc_.layers[l].end && i < doc_.items.size(); ++i)
        doc_.items[i].opacity *= doc_.layers[l].opacity;
    for (size_t i = mark; i < doc_.items.size(); ++i) layer.mask.push_back(std::move(doc_.items[i]));
    doc_.items.resize(mark);
    doc_.layers.resize(layers_mark);
    doc_.layers.push_back(std::move(layer));
  }

  // The bounding box of items in the user space of the element that drew them.
  Rectangle boundsInUserSpace(size_t begin, size_t end, const Matrix& ctm) const {
    if (!ctm.invertible()) return {};
    Matrix back = ctm.inverted();
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (size_t i = begin; i < end; ++i) {
      Rectangle box = doc_.items[i].path.transformed(back * doc_.items[i].transform).bounds();
      if (!any) l = box.x, t = box.y, r = box.right(), b = box.bottom(), any = true;
      l = std::min(l, box.x), t = std::min(t, box.y), r = std::max(r, box.right()), b = std::max(b, box.bottom());
    }
    return any ? Rectangle{l, t, r - l, b - t} : Rectangle{};
  }

  // Elements drawn through <use> are copies: their ids name the original, not the copy.
  void registerElement(const XmlNode* node, size_t begin) {
    std::string id = valueOf(node, "id");
    if (id.empty() || !instancing_.empty()) return;
    if (doc_.elements.count(id)) source_.fail(node, "a second element with id '" + id + "'");
    doc_.elements[id] = {begin, doc_.items.size()};
    doc_.elementIds.push_back(id);
  }

  // Conditional processing: an extension this reader lacks (Illustrator's private data) is never
  // drawn; a language list is met by English.
  static bool passesConditions(const XmlNode* node) {
    if (auto ext = attributeOf(node, "requiredExtensions"); ext && !SvgValueParser::trim(ext->value()).empty()) return false;
    if (auto lang = attributeOf(node, "systemLanguage")) {
      for (const std::string& item : SvgValueParser::listItems(lang->value()))
        if (item == "en" || hasPrefix(item, "en-")) return true;
      return false;
    }
    return true;
  }

  // The first child of a <switch> whose conditions hold.
  const XmlNode* chosenChild(const XmlNode* sw) const {
    for (const XmlNode* child = sw->first_node(); child; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      std::string name = child->name();
      if (isMetadata(name) || isEditorNamespaced(name)) continue;
      if (passesConditions(child)) return child;
    }
    return nullptr;
  }

  // A copy of the referenced element at (x, y); a <symbol> is fitted into the width and height.
  void walkUse(const XmlNode* use, const Matrix& ctm, const ElementStyle& style, int depth) {
    checkNoChildren(use);
    std::string ref = hrefOf(use);
    if (ref.empty()) return;  // refers to nothing: draws nothing
    if (ref[0] == '\x01') source_.fail(use, "href must refer to an element in this file (#id)");
    auto it = by_id_.find(ref);
    if (it == by_id_.end()) source_.fail(use, "no element with id '" + ref + "'");
    const XmlNode* target = it->second;
    if (std::find(instancing_.begin(), instancing_.end(), target) != instancing_.end() || target == use ||
        isAncestor(target, use))
      source_.fail(use, "<use> refers to itself through '" + ref + "'");
    if (++instanced_ > kMaxInstances)
      source_.fail(use, "<use> elements make more than " + std::to_string(kMaxInstances) + " copies in all");
    Matrix at = ctm * Matrix::translation(length(use, "x", Axis::X), length(use, "y", Axis::Y));
    instancing_.push_back(target);
    std::string name = target->name();
    if (name == "symbol") {
      checkAttributes(target);
      ElementStyle inner = styleOf(target, style);
      size_t begin = doc_.items.size();
      Viewport vp = viewportOf(target, use);
      walkChildrenIn(vp.size, target, at * vp.content, inner, depth + 1);
      cutToViewport(target, begin, at, vp.box);
      fadeAsLayer(begin, inner.opacity);
    } else {
      walkElement(target, at, style, depth + 1);
    }
    instancing_.pop_back();
  }

  static bool isAncestor(const XmlNode* maybe_ancestor, const XmlNode* node) {
    for (const XmlNode* p = node->parent(); p; p = p->parent())
      if (p == maybe_ancestor) return true;
    return false;
  }

  // Where a nested <svg> or a used <symbol> puts its content: at its x and y, its viewBox fitted
  // into its width and height as preserveAspectRatio says. `sized` gives the width and height (the
  // <use> of a symbol may set them), 100 % when none does. `box` is the viewport itself, where its
  // content is cut off.
  struct Viewport {
    Matrix content;
    Rectangle box;
    SvgViewport size;  // what its content's percentages are of: the viewBox's size, else the box's
  };

  Viewport viewportOf(const XmlNode* viewport, const XmlNode* sized) const {
    double x = 0, y = 0;
    if (sized == viewport) x = length(viewport, "x", Axis::X), y = length(viewport, "y", Axis::Y);  // else the <use> moved it
    auto side = [&](const char* attr, Axis axis) {
      const XmlNode* from = attributeOf(sized, attr) ? sized : attributeOf(viewport, attr) ? viewport : nullptr;
      return from ? nonNegativeLength(from, attr, axis) : viewportLength(axis);
    };
    double w = side("width", Axis::X), h = side("height", Axis::Y);
    Matrix place = Matrix::translation(x, y);
    auto vb = attributeOf(viewport, "viewBox");
    if (!vb) return {place, {x, y, w, h}, {w, h}};
    std::vector<double> n = source_.parsing(viewport, "viewBox", [&] { return SvgValueParser::numberList(vb->value()); });
    if (n.size() != 4 || n[2] <= 0 || n[3] <= 0) source_.fail(viewport, "viewBox must be four numbers: x y width height");
    return {place * fitted(viewport, {n[0], n[1], n[2], n[3]}, w, h), {x, y, w, h}, {n[2], n[3]}};
  }

  // The children of a nested viewport, their percentages of its size.
  void walkChildrenIn(const SvgViewport& size, const XmlNode* node, const Matrix& ctm, const ElementStyle& style, int depth) {
    SvgViewport outer = viewport_;
    viewport_ = size;
    walkChildren(node, ctm, style, depth);
    viewport_ = outer;
  }

  // The items drawn since `begin` cut to a viewport's box (in `at`'s space), as a nested <svg>,
  // a <symbol> and a <marker> are unless their overflow is visible. Within a clip's outlines or a
  // mask's content, which are drawn flat, nothing is cut.
  void cutToViewport(const XmlNode* node, size_t begin, const Matrix& at, const Rectangle& box) {
    std::string overflow = overflowOf(node);
    if (overflow == "visible" || overflow == "auto" || doc_.items.size() == begin || clipping_ > 0 || masking_ > 0)
      return;
    ArtLayer layer{begin, doc_.items.size(), 1, true, {}};
    ShapeItem cut;
    cut.path.addRect(box.x, box.y, box.width, box.height);
    cut.transform = at;
    cut.fill = Paint::solid(Color{0, 0, 0, 1});
    layer.clip.push_back(std::move(cut));
    doc_.layers.push_back(std::move(layer));
  }

  // A viewBox onto a w x h viewport by the element's preserveAspectRatio.
  Matrix fitted(const XmlNode* node, const Rectangle& vb, double w, double h) const {
    return source_.parsing(node, "preserveAspectRatio", [&] { return SvgViewBoxFit::fit(valueOf(node, "preserveAspectRatio"), vb, w, h); });
  }

  // A group's opacity over the items drawn since `begin`. One item is faded on its own (its fill
  // and stroke are one layer already); more are drawn together first.
  void fadeAsLayer(size_t begin, double opacity) {
    size_t end = doc_.items.size();
    if (opacity >= 1 || end == begin) return;
    if (end - begin == 1) doc_.items[begin].opacity *= opacity;
    else doc_.layers.push_back({begin, end, opacity});
  }

  // What is defined is drawn only where it is used, so it is checked there; gradients are checked
  // where they stand, nested <defs> and groups included.
  void checkDefs(const XmlNode* defs, int depth) {
    checkDepth(defs, depth);
    for (const XmlNode* child = defs->first_node(); child; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      std::string name = child->name();
      if (isMetadata(name) || isEditorNamespaced(name)) continue;
      if (isGradient(name)) gradients_.check(child);
      else checkDefs(child, depth + 1);
    }
  }

  void checkNoChildren(const XmlNode* node) const {
    for (const XmlNode* child = node->first_node(); child; child = child->next_sibling()) {
      if (child->type() == rapidxml::node_element) {
        std::string name = child->name();
        if (isMetadata(name) || isEditorNamespaced(name)) continue;
        source_.fail(child, "unsupported element inside <" + std::string(node->name()) + ">");
      }
      if ((child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) &&
          !SvgValueParser::trim(child->value()).empty())
        source_.fail(node, "unexpected text content");
    }
  }

  std::optional<Paint> resolvePaint(const XmlNode* node, const PaintValue& paint_value, double opacity,
                                    const Rectangle& box, const Color& current_color) {
    switch (paint_value.kind) {
      case PaintValue::Kind::None:
        return std::nullopt;
      case PaintValue::Kind::Color:
        return Paint::solid(paint_value.color.withAlphaScaled(opacity));
      case PaintValue::Kind::CurrentColor:
        return Paint::solid(current_color.withAlphaScaled(opacity));
      case PaintValue::Kind::Reference:
        if (isPattern(paint_value.reference)) {
          if (auto paint = patternPaint(node, paint_value.reference, box)) return paint->withAlphaScaled(opacity);
          return std::nullopt;
        }
        if (auto paint = gradients_.paint(node, paint_value.reference, box)) return paint->withAlphaScaled(opacity);
        return std::nullopt;
    }
    return std::nullopt;
  }

  void addShape(const XmlNode* node, const std::string& name, const Matrix& ctm, const ElementStyle& style) {
    std::optional<Path> outline = SvgShapeOutline::of(node, name, lengths_, source_);
    // A transform that flattens the shape leaves nothing to draw.
    if (!outline || style.hidden || !style.inherited.visible || !ctm.invertible()) return;
    const InheritedStyle& in = style.inherited;
    ShapeItem item;
    item.path = std::move(*outline);
    item.path.setFillRule(clipping_ > 0 ? in.clipRule : in.fillRule);
    Rectangle box = item.path.bounds();
    if (name != "line") item.fill = resolvePaint(node, in.fill, in.fillOpacity, box, in.color);
    item.stroke = resolvePaint(node, in.stroke, in.strokeOpacity, box, in.color);
    item.strokeStyle = in.strokeStyle;
    if (item.strokeStyle.width <= 0) item.stroke.reset();
    item.opacity = style.opacity;
    item.transform = ctm;
    bool marked = name != "rect" && name != "circle" && name != "ellipse" &&
                  (!in.markerStart.empty() || !in.markerMid.empty() || !in.markerEnd.empty());
    size_t begin = doc_.items.size();
    Path outline_kept = marked ? item.path : Path{};
    if (item.fill || item.stroke) doc_.items.push_back(std::move(item));
    if (!marked) return;
    if (doc_.items.size() > begin) doc_.items[begin].opacity = 1;
    placeMarkers(node, outline_kept, ctm, in);
    fadeAsLayer(begin, style.opacity);  // the shape and its markers fade together
  }

  // ---- images: PNG pixels, from a data: address or a file beside the art's own
  void addImage(const XmlNode* node, const Matrix& ctm, const ElementStyle& style) {
    if (style.hidden || !style.inherited.visible || !ctm.invertible()) return;
    std::string href = attributeOf(node, "href") ? valueOf(node, "href") : valueOf(node, "xlink:href");
    if (href.empty()) return;
    std::shared_ptr<const ArtImage> image = images_.imageAt(node, href);
    auto side = [&](const char* attr, Axis axis, int natural) {
      if (!attributeOf(node, attr) || std::string(valueOf(node, attr)) == "auto") return double(natural);
      return nonNegativeLength(node, attr, axis);
    };
    double x = length(node, "x", Axis::X), y = length(node, "y", Axis::Y);
    double w = side("width", Axis::X, image->width), h = side("height", Axis::Y, image->height);
    if (w <= 0 || h <= 0 || image->width == 0 || image->height == 0) return;
    // The pixels fitted into the box as preserveAspectRatio says; only the box shows (slice).
    Rectangle pixels{0, 0, double(image->width), double(image->height)};
    Rectangle placed = (Matrix::translation(x, y) * fitted(node, pixels, w, h)).apply(pixels);
    Rectangle shown = placed.intersection({x, y, w, h});
    if (shown.isEmpty()) return;
    ShapeItem item;
    item.path.addRect(shown.x, shown.y, shown.width, shown.height);
    item.fill = Paint::picture(image, placed);
    item.opacity = style.opacity;
    item.transform = ctm;
    doc_.items.push_back(std::move(item));
  }

  // ---- markers: the <marker>'s content drawn at the vertices of a path, turned along it
  void placeMarkers(const XmlNode* shape, const Path& path, const Matrix& ctm, const InheritedStyle& in) {
    std::vector<SvgMarkerVertices::Vertex> vertices = SvgMarkerVertices::of(path);
    for (size_t k = 0; k < vertices.size(); ++k) {
      const std::string& id = k == 0 ? in.markerStart : k + 1 == vertices.size() ? in.markerEnd : in.markerMid;
      if (!id.empty()) placeMarker(shape, id, vertices[k], ctm, in.strokeStyle.width, k == 0);
    }
  }

  void placeMarker(const XmlNode* shape, const std::string& id, const SvgMarkerVertices::Vertex& vertex, const Matrix& ctm,
                   double stroke_width, bool first) {
    const XmlNode* marker = referenced(shape, "marker", id, "marker");
    if (std::find(instancing_.begin(), instancing_.end(), marker) != instancing_.end())
      source_.fail(shape, "<marker> '" + id + "' is drawn within itself");
    if (++instanced_ > kMaxInstances)
      source_.fail(shape, "<use> elements make more than " + std::to_string(kMaxInstances) + " copies in all");
    checkAttributes(marker);
    std::string orient = valueOf(marker, "orient"), units = valueOf(marker, "markerUnits");
    if (!units.empty() && units != "strokeWidth" && units != "userSpaceOnUse")
      source_.fail(marker, "markerUnits must be strokeWidth or userSpaceOnUse");
    double angle = 0;
    if (orient == "auto" || orient == "auto-start-reverse") {
      angle = SvgMarkerVertices::angle(vertex);
      if (first && orient == "auto-start-reverse") angle += M_PI;
    } else if (!orient.empty()) {
      std::string degrees = orient.size() > 3 && orient.substr(orient.size() - 3) == "deg" ? orient.substr(0, orient.size() - 3) : orient;
      angle = source_.parsing(marker, "orient", [&] { return SvgValueParser::number(degrees); }) * M_PI / 180;
    }
    double w = attributeOf(marker, "markerWidth") ? nonNegativeLength(marker, "markerWidth", Axis::X) : 3;
    double h = attributeOf(marker, "markerHeight") ? nonNegativeLength(marker, "markerHeight", Axis::Y) : 3;
    if (w == 0 || h == 0) return;
    Matrix fit;
    if (auto vb = attributeOf(marker, "viewBox")) {
      std::vector<double> n = source_.parsing(marker, "viewBox", [&] { return SvgValueParser::numberList(vb->value()); });
      if (n.size() != 4 || n[2] <= 0 || n[3] <= 0) source_.fail(marker, "viewBox must be four numbers: x y width height");
      fit = fitted(marker, {n[0], n[1], n[2], n[3]}, w, h);
    }
    Point ref = fit.apply(Point{length(marker, "refX", Axis::X), length(marker, "refY", Axis::Y)});
    double scale = units == "userSpaceOnUse" ? 1 : stroke_width;
    Matrix turn{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
    Matrix viewport = ctm * Matrix::translation(vertex.at.x, vertex.at.y) * turn * Matrix::scaling(scale, scale) *
                      Matrix::translation(-ref.x, -ref.y);
    ElementStyle style = styleOf(marker, ElementStyle{});
    size_t begin = doc_.items.size();
    // Markers within markers recurse once for each: as deep as elements may nest, no deeper.
    if (instancing_.size() >= SvgDocumentReader::kMaxNesting) source_.fail(shape, SvgXmlSource::tooDeep(SvgDocumentReader::kMaxNesting));
    instancing_.push_back(marker);
    walkChildren(marker, viewport * fit, style, static_cast<int>(instancing_.size()));
    instancing_.pop_back();
    cutToViewport(marker, begin, viewport, {0, 0, w, h});
  }

  // The overflow an element gives itself, in an attribute or its style.
  std::string overflowOf(const XmlNode* node) const {
    std::string value = valueOf(node, "overflow");
    if (auto st = attributeOf(node, "style"))
      for (auto& [k, v] : source_.parsing(node, "style", [&] { return SvgValueParser::style(st->value()); }))
        if (k == "overflow") value = v;
    return value;
  }

  SvgXmlSource source_;
  SvgStyleSheet sheet_;
  SvgImageSource images_{source_};
  std::map<std::string, const XmlNode*> by_id_;  // the first element of each id
  std::vector<const XmlNode*> instancing_;       // the <use> elements being drawn, outermost first
  size_t instanced_ = 0;
  int clipping_ = 0;  // > 0 while the outlines of a <clipPath> are read
  int masking_ = 0;   // > 0 while the content of a <mask> is read                          // elements drawn through <use>, against runaway nesting
  SvgViewport viewport_;
  SvgLengths lengths_{source_, viewport_};
  SvgGradients gradients_{source_, viewport_, by_id_};
  SvgStyleReader style_{source_, sheet_, viewport_, clipping_, masking_,
                        [this](const XmlNode* node, const std::string& id) {
                          if (!isPattern(id)) gradients_.byId(node, id);
                        }};
  SvgDocument doc_;
};

}  // namespace

SvgDocument SvgDocumentReader::read(const std::string& text, const std::string& file_name) {
  return Reader(text, file_name).read();
}

}  // namespace runtime
