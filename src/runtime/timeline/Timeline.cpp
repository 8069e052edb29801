/*
 * Collects labels, actions and keyframes in a builder and expands them into a table with one entry
 * per frame, which the lookups then read by index. The builder's setters only store their input;
 * build() does the expansion: it sizes the table, fills in placements id by id, marks their runs,
 * sorts by depth, then attaches labels and actions. Frame numbers count from 1 throughout and turn
 * into index n - 1 only at the table access.
 */
#include "runtime/timeline/Timeline.h"

#include <algorithm>

namespace runtime {

// With three frames, 0 gives frame 1 and 9 gives frame 3. The empty check must come first, because
// std::clamp needs its upper bound to be no less than its lower one. The static entry keeps the
// returned reference valid.
const FrameData& Timeline::frame(int n) const {
  static const FrameData empty;
  if (frames_.empty()) return empty;
  n = std::clamp(n, 1, totalFrames());
  return frames_[static_cast<std::size_t>(n - 1)];
}

int Timeline::frameOfLabel(const std::string& label) const {
  auto it = label_frames_.find(label);
  return it == label_frames_.end() ? 0 : it->second;
}

// Keeps the last match, so it relies on label_list_ being in ascending frame order, which build()
// gets from its map. Of several labels on one frame, the one added last is returned.
std::string Timeline::labelAt(int n) const {
  std::string label;
  for (const auto& [frame, name] : label_list_) {
    if (frame <= n) label = name;
  }
  return label;
}

const PlacementSource* Timeline::source(int id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

TimelineBuilder::TimelineBuilder(int total_frames) : total_(std::max(1, total_frames)) {}

TimelineBuilder& TimelineBuilder::setTotalFrames(int n) {
  total_ = std::max(1, n);
  return *this;
}

TimelineBuilder& TimelineBuilder::label(int frame, const std::string& name) {
  labels_[frame].push_back(name);
  return *this;
}

TimelineBuilder& TimelineBuilder::action(int frame, FrameAction a) {
  actions_[frame].push_back(std::move(a));
  return *this;
}

TimelineBuilder& TimelineBuilder::source(int id, PlacementSource s) {
  sources_[id] = std::move(s);
  return *this;
}

TimelineBuilder& TimelineBuilder::key(int frame, int duration, PlacementState state, bool interpolate) {
  keys_.push_back({frame, std::max(1, duration), std::move(state), interpolate});
  return *this;
}

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Starts from a copy of `a`, so id, depth and visibility hold until the next keyframe. If just one
// side has a colour transform, the other counts as a default-constructed one.
PlacementState interpolateStates(const PlacementState& a, const PlacementState& b, double t) {
  PlacementState s = a;
  s.x = lerp(a.x, b.x, t);
  s.y = lerp(a.y, b.y, t);
  s.scaleX = lerp(a.scaleX, b.scaleX, t);
  s.scaleY = lerp(a.scaleY, b.scaleY, t);
  s.rotation = lerp(a.rotation, b.rotation, t);
  s.alpha = lerp(a.alpha, b.alpha, t);
  if (a.colorTransform || b.colorTransform) {
    ColorTransform ca = a.colorTransform.value_or(ColorTransform{});
    ColorTransform cb = b.colorTransform.value_or(ColorTransform{});
    ColorTransform c;
    c.redMultiplier = lerp(ca.redMultiplier, cb.redMultiplier, t);
    c.greenMultiplier = lerp(ca.greenMultiplier, cb.greenMultiplier, t);
    c.blueMultiplier = lerp(ca.blueMultiplier, cb.blueMultiplier, t);
    c.alphaMultiplier = lerp(ca.alphaMultiplier, cb.alphaMultiplier, t);
    c.redOffset = lerp(ca.redOffset, cb.redOffset, t);
    c.greenOffset = lerp(ca.greenOffset, cb.greenOffset, t);
    c.blueOffset = lerp(ca.blueOffset, cb.blueOffset, t);
    c.alphaOffset = lerp(ca.alphaOffset, cb.alphaOffset, t);
    s.colorTransform = c;
  }
  return s;
}

}  // namespace

std::shared_ptr<const Timeline> TimelineBuilder::build() const {
  auto t = std::make_shared<Timeline>();
  // Content may lengthen the timeline: with total_ at 10, a key at frame 8 lasting 5 frames makes
  // it 8 + 5 - 1 = 12.
  int total = total_;
  for (const Key& k : keys_) total = std::max(total, k.frame + k.duration - 1);
  for (const auto& [f, l] : labels_) total = std::max(total, f);
  for (const auto& [f, a] : actions_) total = std::max(total, f);
  t->frames_.resize(static_cast<std::size_t>(total));

  // Group keys per placement, in frame order.
  std::map<int, std::vector<const Key*>> by_id;
  for (const Key& k : keys_) by_id[k.state.id].push_back(&k);
  for (auto& [id, keys] : by_id) {
    std::sort(keys.begin(), keys.end(), [](const Key* a, const Key* b) { return a->frame < b->frame; });
    // Indexed by the 1-based frame number, so slot 0 stays unused. Keyframes must start at frame 1
    // or later, as f - 1 indexes the table directly.
    std::vector<bool> present(static_cast<std::size_t>(total + 2), false);
    std::vector<const PlacementState*> unused;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const Key& k = *keys[i];
      int end = k.frame + k.duration - 1;
      // A key is cut short where the next begins: one at frame 1 lasting 10 frames, followed by
      // one at 5, ends at 4.
      if (i + 1 < keys.size()) end = std::min(end, keys[i + 1]->frame - 1);
      const Key* next = i + 1 < keys.size() ? keys[i + 1] : nullptr;
      // Interpolation needs the next key to follow without a gap; otherwise the look is held. With
      // keys at 1 and 5, frame 3 gets (3 - 1) / (5 - 1) = 0.5.
      bool tween = k.interpolate && next && next->frame == end + 1;
      for (int f = k.frame; f <= end && f <= total; ++f) {
        PlacementState s = tween ? interpolateStates(k.state, next->state, double(f - k.frame) / double(next->frame - k.frame))
                                 : k.state;
        s.id = id;
        s.applies = (f == k.frame) || tween;
        t->frames_[static_cast<std::size_t>(f - 1)].placements.push_back(s);
        present[static_cast<std::size_t>(f)] = true;
      }
    }
    // Runs of consecutive frames share one instance.
    int run_start = 0;
    // Works on frames, not keys, so adjoining keys fall into one run. A placement on frames 1-4
    // and 7-9 gets spanStart 1, then 7. A run_start of 0 means outside a run.
    for (int f = 1; f <= total; ++f) {
      if (!present[static_cast<std::size_t>(f)]) {
        run_start = 0;
        continue;
      }
      if (!run_start) run_start = f;
      for (auto& s : t->frames_[static_cast<std::size_t>(f - 1)].placements) {
        if (s.id == id) s.spanStart = run_start;
      }
    }
  }
  for (auto& f : t->frames_) {
    // Stable, so placements of equal depth stay in ascending id order, the order in which by_id
    // added them.
    std::stable_sort(f.placements.begin(), f.placements.end(),
                     [](const PlacementState& a, const PlacementState& b) { return a.depth < b.depth; });
  }
  for (const auto& [frame, names] : labels_) {
    for (const auto& n : names) {
      if (frame < 1 || frame > total) continue;
      t->frames_[static_cast<std::size_t>(frame - 1)].labels.push_back(n);
      // A name used on several frames resolves to the earliest, since labels_ is walked in frame
      // order.
      if (!t->label_frames_.count(n)) t->label_frames_[n] = frame;
      t->label_list_.emplace_back(frame, n);
    }
  }
  for (const auto& [frame, actions] : actions_) {
    if (frame < 1 || frame > total) continue;
    auto& list = t->frames_[static_cast<std::size_t>(frame - 1)].actions;
    list.insert(list.end(), actions.begin(), actions.end());
  }
  t->sources_ = sources_;
  return t;
}

}  // namespace runtime
