#pragma once

#include <vector>

#include "runtime/art/VectorArt.h"

namespace runtime {

// Goes through a piece of art in drawing order for a painter: each layer opens before its first
// item and closes after its last, inner layers inside outer ones. Layers that overlap without
// nesting are closed early rather than left open, and all are closed at the end, so a painter's
// group pushes and pops always pair up.
class ArtWalk {
 public:
  template <class OpenLayer, class DrawItem, class CloseLayer>
  static void walk(const VectorArt& art, OpenLayer&& open, DrawItem&& draw, CloseLayer&& close) {
    const std::vector<ArtLayer>& layers = art.layers();
    const std::vector<ShapeItem>& items = art.items();
    std::vector<const ArtLayer*> opened;
    size_t next = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      for (; next < layers.size() && layers[next].begin <= i; ++next) {
        if (layers[next].end <= i) continue;  // empty, or before this item
        opened.push_back(&layers[next]);
        open(layers[next]);
      }
      draw(items[i]);
      while (!opened.empty() && opened.back()->end <= i + 1) {
        close(*opened.back());
        opened.pop_back();
      }
    }
    while (!opened.empty()) {
      close(*opened.back());
      opened.pop_back();
    }
  }
};

}  // namespace runtime
