#pragma once

#include <cstddef>

namespace runtime {

// A run of a piece of art's items [begin, end) drawn together onto a layer of their own, which
// is then laid onto what lies below with `opacity`: a group's opacity fades the group as one
// picture, so its overlapping children do not show through each other. Layers nest; a piece of
// art keeps them ordered by `begin`, outer ones first.
struct ArtLayer {
  size_t begin = 0, end = 0;
  double opacity = 1;
  bool operator==(const ArtLayer&) const = default;
};

}  // namespace runtime
