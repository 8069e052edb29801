#pragma once

#include <memory>
#include <vector>

#include "runtime/display/Filter.h"

namespace runtime {

// A look a node is about to take, such as a button's hover glow at a larger scale: its filters
// and scale in place of the node's own. A renderer may draw it ahead in a quiet frame, so that
// taking the look costs no drawing in the frame it happens.
struct ComingLook {
  FilterList filters;
  double scaleX = 1;
  double scaleY = 1;
};

using ComingLooks = std::vector<ComingLook>;

}  // namespace runtime
