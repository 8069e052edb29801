#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/art/ArtFilter.h"
#include "runtime/art/ShapeItem.h"

namespace runtime {

// A run of a piece of art's items [begin, end) drawn together onto a layer of their own, which
// is then laid onto what lies below with `opacity`: a group's opacity fades the group as one
// picture, so its overlapping children do not show through each other. A clipped layer shows
// only inside the union of the clip's outlines (filled by their own fill rules; their paints do
// not matter); a clipped layer without outlines shows nothing. A filtered layer's pixels go
// through its filter's steps (before the clip, which holds the filter's region). Layers nest; a piece of art keeps
// them ordered by `begin`, outer ones first.
struct ArtLayer {
  size_t begin = 0, end = 0;
  double opacity = 1;
  bool clipped = false;
  std::vector<ShapeItem> clip;  // in the art's coordinates, as items are
  bool masked = false;
  std::vector<ShapeItem> mask;  // drawn as items are, flat
  std::shared_ptr<const ArtFilter> filter;
};

}  // namespace runtime
