/*
 * Turns display nodes into what the renderer draws and into the hashes it keys cached rasters by.
 * Graphics become vector art, with rectangles converted once and then looked up by a hash of their
 * fields in a map shared by all calls. A text field yields both a style to draw with and a hash,
 * and the two must cover the same properties: one that reached only the style would leave an old
 * raster on show after it changed.
 */
#include "runtime/render/RenderContent.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "runtime/render/RasterKey.h"

namespace runtime {

namespace {

uint64_t rectHash(const RectGraphic& g) {
  uint64_t h = 0x52454354;
  for (double v : {g.rect.x, g.rect.y, g.rect.width, g.rect.height, g.fill_alpha, g.stroke_width})
    h = RasterKey::mixDouble(h, v);
  h = RasterKey::mix(h, g.fill);
  return RasterKey::mix(h, g.stroke);
}

std::shared_ptr<const VectorArt> artForRect(const RectGraphic& g) {
  ShapeItem item;
  item.path.addRect(g.rect.x, g.rect.y, g.rect.width, g.rect.height);
  item.fill = Paint::solid(Color::fromRgb(g.fill, g.fill_alpha));
  if (g.stroke_width > 0) {
    item.stroke = Paint::solid(Color::fromRgb(g.stroke));
    item.strokeStyle.width = g.stroke_width;
  }
  return VectorArt::make({item}, "rectangle");
}

}  // namespace

std::shared_ptr<const VectorArt> RenderContent::artOf(const std::shared_ptr<const Graphic>& graphic) {
  if (!graphic) return nullptr;
  if (auto art = std::dynamic_pointer_cast<const VectorArt>(graphic)) return art;
  auto* rect = dynamic_cast<const RectGraphic*>(graphic.get());
  if (!rect) return nullptr;
  // Code-built figures are few and small; their art is kept by content so that its serial
  // (the raster cache's key) stays the same while the figure does.
  static std::unordered_map<uint64_t, std::shared_ptr<const VectorArt>> converted;
  uint64_t h = rectHash(*rect);
  auto it = converted.find(h);
  if (it != converted.end()) return it->second;
  // Checked before inserting, so the map peaks at 1025 entries. After a clear, a figure seen again
  // is converted anew, while art already handed out lives on through its shared pointers.
  if (converted.size() > 1024) converted.clear();
  return converted[h] = artForRect(*rect);
}

TextStyle RenderContent::textStyleOf(const TextField& field) {
  const TextFormat& f = field.defaultTextFormat();
  TextStyle s;
  s.font = f.font;
  s.size = f.size;
  s.color = f.color;
  s.bold = f.bold;
  s.italic = f.italic;
  s.letterSpacing = f.letterSpacing;
  // Alignment strings other than "center" and "right" fall back to left.
  s.align = f.align == "center" ? TextAlign::Center : f.align == "right" ? TextAlign::Right : TextAlign::Left;
  s.multiline = field.multiline();
  s.wordWrap = field.multiline();
  // The mark is cut to the text: with 5 characters, 3 to 9 becomes 3 to 5, and one beginning at 5
  // is dropped.
  if (const auto& mark = field.mark(); mark && mark->begin < mark->end && mark->begin < field.text().size()) {
    s.markBegin = mark->begin;
    s.markEnd = std::min(mark->end, field.text().size());
    s.markColor = mark->color;
  }
  return s;
}

uint64_t RenderContent::textHash(const TextField& field) {
  const TextFormat& f = field.defaultTextFormat();
  std::hash<std::string> hs;
  uint64_t h = RasterKey::mix(0x54455854, hs(field.text()));
  h = RasterKey::mix(h, hs(f.font));
  h = RasterKey::mix(h, hs(f.align));
  for (double v : {f.size, f.letterSpacing, field.boxWidth(), field.boxHeight()}) h = RasterKey::mixDouble(h, v);
  h = RasterKey::mix(h, f.color);
  // One bit for each flag keeps combinations apart: bold and multiline give 5.
  h = RasterKey::mix(h, (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (field.multiline() ? 4u : 0u));
  if (const auto& mark = field.mark()) {
    h = RasterKey::mix(h, mark->begin);
    h = RasterKey::mix(h, mark->end);
    h = RasterKey::mix(h, mark->color);
  }
  return h;
}

ColorTransform RenderContent::colorOf(const DisplayObject& node, const ColorTransform& outer) {
  ColorTransform own = node.colorTransform();
  // Scaled before joining `outer`, so the node's alpha leaves the parent's offset alone. Alpha 0.5
  // on a multiplier of 0.8 gives 0.4.
  own.alphaMultiplier *= node.alpha();
  own.alphaOffset *= node.alpha();
  return own.concat(outer);
}

uint64_t RenderContent::filtersHash(const FilterList& filters) {
  uint64_t h = 0x46494C54;
  for (const auto& f : filters) {
    auto* g = dynamic_cast<const GlowFilter*>(f.get());
    // Filters of other kinds leave the hash as it was.
    if (!g) continue;
    h = RasterKey::mix(h, g->color);
    for (double v : {g->alpha, g->blurX, g->blurY, g->strength}) h = RasterKey::mixDouble(h, v);
    // The flags sit above the low byte, clear of qualities below 256: quality 2 with inner gives
    // 0x102.
    h = RasterKey::mix(h, static_cast<uint64_t>(g->quality) | (g->inner ? 0x100u : 0u) | (g->knockout ? 0x200u : 0u));
  }
  return h;
}

}  // namespace runtime
