/*
 * Builds one figure as a list of filled and stroked shapes and packs it into constant, shared
 * vector art. figure() appends body, head, hair, eyes, mouth and legs in that order, with
 * outlined() adding the brown outline and stops() making the two-colour gradients. Only the shirt
 * colour depends on the seed, so equal seeds give equal figures and the geometry never varies.
 */
#pragma once

// The cartoon figure the rendering and picture benchmarks draw: about nine paths with gradients
// and outlines, about 90 x 150 units, in the colours of `seed`.
#include <memory>
#include <vector>

#include "runtime/art/VectorArt.h"

namespace bench {

using namespace runtime;

inline std::vector<GradientStop> stops(uint32_t a, uint32_t b) { return {{0, Color::fromRgb(a)}, {1, Color::fromRgb(b)}}; }

inline ShapeItem outlined(Path p, Paint fill, double stroke_width = 2.5) {
  ShapeItem item;
  item.path = std::move(p);
  item.fill = std::move(fill);
  item.stroke = Paint::solid(Color::fromRgb(0x3A2A20));
  item.strokeStyle.width = stroke_width;
  item.strokeStyle.join = LineJoin::Round;
  item.strokeStyle.cap = LineCap::Round;
  return item;
}

inline std::shared_ptr<const VectorArt> figure(int seed) {
  // The modulo keeps the offset below 0x7F7F7F, so the sum fits in 24 bits, at most 0xC0205E. Seed
  // 0 gives 0x40A0E0 and seed 1 gives 0x5FDE3B.
  uint32_t shirt = 0x40A0E0 + static_cast<uint32_t>(seed * 0x1F3D5B) % 0x7F7F7F;
  std::vector<ShapeItem> items;
  Path body;
  body.moveTo(-35, 40);
  body.cubicTo(-40, 0, -20, -10, 0, -10);
  body.cubicTo(20, -10, 40, 0, 35, 40);
  body.quadTo(0, 55, -35, 40);
  body.close();
  // Halving the whole number shifts each channel's low bit into the channel below; the mask clears
  // it, so 0x5FDE3B darkens to 0x2F6F1D.
  items.push_back(outlined(body, Paint::linear(0, -10, 0, 50, stops(shirt, shirt / 2 & 0x7F7F7F))));
  Path head;
  head.addEllipse(0, -45, 28, 30);
  Paint skin = Paint::radial(-8, -55, 35, stops(0xFFE8D0, 0xE0A880));
  items.push_back(outlined(head, skin));
  Path hair;
  hair.moveTo(-30, -45);
  hair.cubicTo(-35, -90, 35, -90, 30, -45);
  hair.cubicTo(20, -60, 10, -70, 0, -62);
  hair.cubicTo(-10, -70, -20, -60, -30, -45);
  hair.close();
  items.push_back(outlined(hair, Paint::linear(0, -80, 0, -45, stops(0x8B4513, 0x5A2D0C))));
  for (int side : {-1, 1}) {
    Path eye;
    eye.addEllipse(side * 10, -45, 5, 7);
    items.push_back(outlined(eye, Paint::solid(Color::fromRgb(0xFFFFFF)), 1.5));
    Path pupil;
    // The offset of 1 is not mirrored with the side, so the pupils sit at x -9 and 11, both
    // looking the same way.
    pupil.addEllipse(side * 10 + 1, -44, 2.5, 3.5);
    ShapeItem p;
    p.path = pupil;
    p.fill = Paint::solid(Color::fromRgb(0x202020));
    items.push_back(p);
  }
  Path mouth;
  mouth.moveTo(-8, -30);
  mouth.quadTo(0, -24, 8, -30);
  ShapeItem m;
  m.path = mouth;
  m.stroke = Paint::solid(Color::fromRgb(0xA03030));
  m.strokeStyle.width = 2;
  m.strokeStyle.cap = LineCap::Round;
  items.push_back(m);
  Path legs;
  legs.addRoundedRect(-25, 45, 20, 50, 8, 8);
  legs.addRoundedRect(5, 45, 20, 50, 8, 8);
  items.push_back(outlined(legs, Paint::linear(0, 45, 0, 95, stops(0x304080, 0x202850))));
  return VectorArt::make(std::move(items));
}

}  // namespace bench
