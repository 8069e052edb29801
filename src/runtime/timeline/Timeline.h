#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/timeline/FrameAction.h"

namespace runtime {

class Class;
class DisplayObject;

// The look of one placement on one frame.
struct PlacementState {
  int id = 0;
  int depth = 0;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  std::optional<ColorTransform> colorTransform;
  // First frame of the run of consecutive frames that carries this placement: moving inside
  // a run keeps the instance, entering a run makes a fresh one.
  int spanStart = 1;
  // Whether entering this frame sets the look (a keyframe, or an interpolated frame).
  bool applies = true;
};

// How a placement's instance is made, and what the editor set on it.
struct PlacementSource {
  // Makes the instance without constructing it (the timeline attaches it first).
  std::function<std::shared_ptr<DisplayObject>()> make;
  std::string name;
  std::vector<std::pair<std::string, Value>> params;
  // What the placement shows, for messages ("symbol TitleScreen_", "art hair.svg#bob").
  std::string description;
  // The class a symbol placement makes (null for art, bitmaps and text), so that the content
  // check can follow the timelines inside one another.
  const Class* symbol = nullptr;
};

struct FrameData {
  std::vector<PlacementState> placements;  // back to front
  std::vector<FrameAction> actions;
  std::vector<std::string> labels;
};

// A symbol's timeline: frames from 1, labels, authored actions and placements. Immutable once
// built and shared by every instance of the symbol.
class Timeline {
 public:
  int totalFrames() const { return static_cast<int>(frames_.size()); }
  // Frame `n` (1-based, clamped into range).
  const FrameData& frame(int n) const;
  // The frame of a label, 0 when unknown.
  int frameOfLabel(const std::string& label) const;
  const std::vector<std::pair<int, std::string>>& labels() const { return label_list_; }
  // The label of a frame or of the nearest labelled frame before it ("" when none).
  std::string labelAt(int n) const;
  const PlacementSource* source(int id) const;

 private:
  friend class TimelineBuilder;
  std::vector<FrameData> frames_;
  std::map<std::string, int> label_frames_;
  std::vector<std::pair<int, std::string>> label_list_;
  std::map<int, PlacementSource> sources_;
};

// Builds a timeline from keyframes: a placement's keyframe holds from its frame until the
// placement's next keyframe or the end of its duration; with `interpolate` the transform is
// eased linearly towards the next keyframe of the same placement.
class TimelineBuilder {
 public:
  explicit TimelineBuilder(int total_frames = 1);
  TimelineBuilder& setTotalFrames(int n);
  TimelineBuilder& label(int frame, const std::string& name);
  TimelineBuilder& action(int frame, FrameAction action);
  TimelineBuilder& source(int id, PlacementSource source);
  // A keyframe of placement `state.id` covering `duration` frames from `frame`.
  TimelineBuilder& key(int frame, int duration, PlacementState state, bool interpolate = false);
  std::shared_ptr<const Timeline> build() const;

 private:
  struct Key {
    int frame;
    int duration;
    PlacementState state;
    bool interpolate;
  };
  int total_;
  std::map<int, std::vector<std::string>> labels_;
  std::map<int, std::vector<FrameAction>> actions_;
  std::map<int, PlacementSource> sources_;
  std::vector<Key> keys_;
};

}  // namespace runtime
