#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/display/DisplayContainer.h"
#include "runtime/timeline/Timeline.h"

namespace runtime {

// A container with a timeline of frames numbered from 1. Its timeline comes from the library
// symbol of its class (or is given in code before construction). construct() builds the
// children of frame 1; afterConstruct() applies their editor-set parameters and runs frame 1's
// actions and script, so constructors see default parameters and creation sees the set ones.
class Clip : public DisplayContainer {
  RT_OBJECT(Clip, DisplayContainer)

  Clip() = default;
  explicit Clip(std::shared_ptr<const Timeline> timeline) : timeline_(std::move(timeline)) {}

  void construct() override;
  void afterConstruct() override;

  const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }
  // Gives a clip made in code a timeline; only before construct().
  void setTimeline(std::shared_ptr<const Timeline> t);

  int currentFrame() const { return current_frame_; }
  int totalFrames() const { return timeline_ ? std::max(1, timeline_->totalFrames()) : 1; }
  bool isPlaying() const { return playing_; }
  std::string currentLabel() const;

  virtual void play();
  virtual void stop();
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void nextFrame();
  void prevFrame();
  // Advances a playing clip by one frame, looping at the end (the frame loop calls it).
  void advance();

  // The instance the timeline placed for placement `id` on the current frame; null when none.
  DisplayObjectPtr placedChild(int id) const;

  // One script per frame; a new one replaces the old, null removes it.
  void addFrameScript(int frame, FunctionPtr script);

  bool buttonMode() const { return button_mode_; }
  void setButtonMode(bool v) { button_mode_ = v; }
  bool useHandCursor() const { return use_hand_cursor_; }
  void setUseHandCursor(bool v) { use_hand_cursor_ = v; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool v) { enabled_ = v; }

  // Follows the pointer keeping the offset it has now (or centred on it with lock_center).
  void startDrag(bool lock_center = false, std::optional<Rectangle> bounds = std::nullopt);
  void stopDrag();

  bool setProperty(const std::string& name, const Value& value) override;
  Value getProperty(const std::string& name) const override;

  // Whether the frame loop moves the clip on: it plays and has frames to move through.
  bool advances() const { return playing_ && totalFrames() > 1; }

  // The engine decides what the authored "announce" actions send.
  using Announcer = std::function<void(Clip& clip, bool done, const std::string& info)>;
  static void setAnnouncer(Announcer announcer);

 protected:
  // Told at every change of the current frame, as soon as the new number holds and before the
  // frame's children change.
  virtual void frameEntered(int frame) {}
  void stageChanged(Stage* old_stage) override;

 private:
  friend class Stage;
  struct Placed {
    int id;
    int span_start;
    int depth;
    std::weak_ptr<DisplayObject> node;
  };

  // The placed children while a frame's children enter, so that finding where each goes costs
  // no walk in the common case (entering a frame is linear in its placements).
  struct PlacedIndex {
    std::unordered_set<const DisplayObject*> nodes;
    int deepest = INT_MIN;
  };
  static std::uint64_t placementKey(int id, int span_start) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32) | static_cast<std::uint32_t>(span_start);
  }

  void setPlaying(bool playing);
  // Tells the stage whether the clip now advances.
  void advancingChanged();
  void changeFrame(int frame);
  void removeLeavingChildren(const FrameData& frame);
  std::vector<std::pair<DisplayObjectPtr, int>> addEnteringChildren(const FrameData& frame);
  int indexForDepth(int depth, const PlacedIndex& index) const;
  void applyParameters(const std::vector<std::pair<DisplayObjectPtr, int>>& entered);
  void runActions(const FrameData& frame);
  void runFrameScript(int frame);
  int resolveFrame(int frame) const { return std::clamp(frame, 1, totalFrames()); }
  int resolveLabel(const std::string& label) const;

  std::shared_ptr<const Timeline> timeline_;
  int current_frame_ = 1;
  bool playing_ = true;
  bool button_mode_ = false;
  bool use_hand_cursor_ = true;
  bool enabled_ = true;
  std::vector<Placed> placed_;
  std::vector<std::pair<DisplayObjectPtr, int>> pending_first_frame_;
  bool first_frame_pending_ = false;
  std::map<int, FunctionPtr> frame_scripts_;
  // Counts frame changes, so a go-to made by a frame's own action or script wins over the
  // rest of that frame's work.
  uint64_t frame_change_serial_ = 0;
  // The stage's bookkeeping of the clips it advances (see Stage): the clip's place in its list
  // (-1: not there), when the clip joined the stage, and the last walk of the clips it was in.
  int advancing_slot_ = -1;
  uint64_t stage_join_ = 0;
  uint64_t walk_serial_ = 0;
};

using ClipPtr = std::shared_ptr<Clip>;

// Applies a placement's look to a node.
void applyPlacementState(DisplayObject& node, const PlacementState& s);

}  // namespace runtime
