#include "runtime/render/BoxBlur.h"

#include <algorithm>

namespace runtime {

namespace {

constexpr int kLanes = CoveragePlane::kLanes;

// Row operations in blocks of whole lanes: fixed inner counts the compiler turns into vector code.
void addRow(float* __restrict sums, const float* __restrict row, int stride) {
  for (int x = 0; x < stride; x += kLanes)
    for (int k = 0; k < kLanes; ++k) sums[x + k] += row[x + k];
}

void subtractRow(float* __restrict sums, const float* __restrict row, int stride) {
  for (int x = 0; x < stride; x += kLanes)
    for (int k = 0; k < kLanes; ++k) sums[x + k] -= row[x + k];
}

void scaledRow(float* __restrict out, const float* __restrict sums, float norm, int stride) {
  for (int x = 0; x < stride; x += kLanes)
    for (int k = 0; k < kLanes; ++k) out[x + k] = sums[x + k] * norm;
}

}  // namespace

void BoxBlur::apply(CoveragePlane& plane, int radius_x, int radius_y, int passes) {
  if (plane.width <= 0 || plane.height <= 0) return;
  std::vector<float> scratch;
  for (int pass = 0; pass < passes; ++pass) {
    if (radius_x > 0)
      for (int y = 0; y < plane.height; y += kLanes) across(plane, y, radius_x, scratch);
    if (radius_y > 0) down(plane, radius_y, scratch);
  }
}

// One pass along the lane's worth of rows from `first` (the last block runs into the padding
// rows). The rows are interleaved into `scratch`, value i of every row side by side, so that the
// running sums of all of them step together as one vector; the results go back into the rows.
void BoxBlur::across(CoveragePlane& plane, int first, int radius, std::vector<float>& scratch) {
  const int n = plane.width;
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  scratch.resize(2 * static_cast<size_t>(kLanes) * n);
  float* source = scratch.data();
  float* blurred = source + static_cast<size_t>(kLanes) * n;
  auto at = [](float* lanes, int i) { return lanes + static_cast<size_t>(i) * kLanes; };
  for (int k = 0; k < kLanes; ++k) {
    const float* row = plane.row(first + k);
    for (int i = 0; i < n; ++i) at(source, i)[k] = row[i];
  }
  float sums[kLanes] = {};
  for (int i = 0; i <= radius && i < n; ++i) addRow(sums, at(source, i), kLanes);
  for (int i = 0; i < n; ++i) {
    scaledRow(at(blurred, i), sums, norm, kLanes);
    if (i - radius >= 0) subtractRow(sums, at(source, i - radius), kLanes);
    if (i + radius + 1 < n) addRow(sums, at(source, i + radius + 1), kLanes);
  }
  for (int k = 0; k < kLanes; ++k) {
    float* row = plane.row(first + k);
    for (int i = 0; i < n; ++i) row[i] = at(blurred, i)[k];
  }
}

// One pass down every column at once, in place. Row i's blurred values are written once its
// source values are no longer needed ahead; the sums subtract the sources of rows behind it,
// which a ring of the last radius + 1 source rows keeps.
void BoxBlur::down(CoveragePlane& plane, int radius, std::vector<float>& ring) {
  const int n = plane.height, stride = plane.stride, kept = radius + 1;
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  std::vector<float> sums(static_cast<size_t>(stride), 0.0f);
  ring.resize(static_cast<size_t>(kept) * stride);
  auto saved = [&](int i) { return ring.data() + static_cast<size_t>(i % kept) * stride; };
  for (int i = 0; i <= radius && i < n; ++i) addRow(sums.data(), plane.row(i), stride);
  for (int i = 0; i < n; ++i) {
    float* row = plane.row(i);
    std::copy(row, row + stride, saved(i));
    scaledRow(row, sums.data(), norm, stride);
    if (i - radius >= 0) subtractRow(sums.data(), saved(i - radius), stride);
    if (i + radius + 1 < n) addRow(sums.data(), plane.row(i + radius + 1), stride);
  }
}

}  // namespace runtime
