#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/ArtLayer.h"
#include "runtime/art/ShapeItem.h"
#include "runtime/display/Graphic.h"
#include "runtime/geom/Rectangle.h"

namespace runtime {

// A piece of vector art: shape items drawn in order, each with its own transform. Built once
// (by the importer or in code) and then shared read-only by every shape that shows it, so
// the geometry needed by bounds and hit tests is worked out at construction.
class VectorArt : public Graphic {
 public:
  explicit VectorArt(std::vector<ShapeItem> items, std::string name = {}, std::vector<ArtLayer> layers = {});

  static std::shared_ptr<const VectorArt> make(std::vector<ShapeItem> items, std::string name = {},
                                               std::vector<ArtLayer> layers = {}) {
    return std::make_shared<const VectorArt>(std::move(items), std::move(name), std::move(layers));
  }

  const std::vector<ShapeItem>& items() const { return items_; }
  // Runs of items drawn as one layer (see ArtLayer), ordered by their first item, outer first.
  const std::vector<ArtLayer>& layers() const { return layers_; }
  // Where the art came from ("file.svg#id"), for messages.
  const std::string& name() const { return name_; }
  // Unique for the life of the program: a key for caches that pointers could not give safely.
  uint64_t serial() const { return serial_; }
  bool empty() const { return items_.empty(); }

  // Tight bounds in the art's coordinates: the outlines of every filled or stroked item,
  // grown by half the stroke width where asked for.
  Rectangle bounds(bool with_strokes) const override;
  // Bounds that surely hold every painted pixel: strokes with their miter and square-cap
  // corners. Rasters are made this size.
  Rectangle inkBounds() const { return ink_bounds_; }
  // True when the point lies inside a filled outline (by its fill rule) or within half the
  // stroke width of a stroked one. Fully transparent fills still count, as hit areas.
  bool hitTest(double x, double y) const override;

 private:
  struct Geometry {
    std::vector<Polyline> outline;  // in art coordinates
    Rectangle pathBounds;
    double halfStroke = 0;  // in art coordinates; 0 when not stroked
    double inkReach = 0;    // how far paint may go beyond the outline
    bool filled = false;
    FillRule rule = FillRule::NonZero;
  };
  static Geometry geometryOf(const ShapeItem& item);

  std::vector<ShapeItem> items_;
  std::vector<ArtLayer> layers_;
  std::vector<Geometry> geometry_;
  std::string name_;
  uint64_t serial_;
  Rectangle fill_bounds_;
  Rectangle stroke_bounds_;
  Rectangle ink_bounds_;
};

}  // namespace runtime
