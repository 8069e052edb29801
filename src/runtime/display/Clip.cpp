/*
 * Moves a clip between the frames of its timeline, reusing the children that both frames share.
 * Go-tos, single steps and advance() end in changeFrame(), which removes leaving children, makes
 * entering ones, then applies parameters, actions and the frame's script. Frame 1 is instead split
 * between construct() and afterConstruct(). Those steps can run code that changes the frame again,
 * so the serial is compared between them and the older frame's work is given up. Changes of
 * playing state or timeline are passed on to the stage.
 */
#include "runtime/display/Clip.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "runtime/display/Stage.h"

namespace runtime {

RT_REGISTER(Clip, "runtime.display")

namespace {
// One announcer serves the whole process, not one run. It is empty until set, so callers test it
// first.
Clip::Announcer& announcer() {
  static Clip::Announcer a;
  return a;
}
}  // namespace

void Clip::setAnnouncer(Announcer a) { announcer() = std::move(a); }

void applyPlacementState(DisplayObject& node, const PlacementState& s) {
  node.setPosition(s.x, s.y);
  node.setScaleX(s.scaleX);
  node.setScaleY(s.scaleY);
  node.setRotation(s.rotation);
  node.setAlpha(s.alpha);
  node.setVisible(s.visible);
  // A placement without a colour transform leaves the node's present one in place; it does not
  // reset it.
  if (s.colorTransform) node.setColorTransform(*s.colorTransform);
}

void Clip::setTimeline(std::shared_ptr<const Timeline> t) {
  timeline_ = std::move(t);
  // totalFrames() may have crossed between one and several, which changes advances() even though
  // playing_ is the same.
  advancingChanged();
}

void Clip::setPlaying(bool playing) {
  playing_ = playing;
  advancingChanged();
}

void Clip::advancingChanged() {
  if (Stage* s = stage()) s->clipAdvancingChanged(*this);
}

void Clip::stageChanged(Stage* old_stage) {
  // The slot belongs to the old stage's list, so it is given up before the new stage is told about
  // the clip.
  if (old_stage && advancing_slot_ >= 0) old_stage->forgetAdvancing(*this);
  if (Stage* s = stage()) {
    stage_join_ = s->noteJoin();
    s->clipAdvancingChanged(*this);
  }
}

void Clip::construct() {
  DisplayContainer::construct();
  // A timeline given in code wins; otherwise the nearest class that has one supplies it.
  if (!timeline_) {
    if (const Class* c = getClass().nearestWithTimeline()) timeline_ = c->timeline();
    advancingChanged();
  }
  if (!timeline_) return;
  current_frame_ = 1;
  frameEntered(1);
  uint64_t serial = ++frame_change_serial_;
  auto entered = addEnteringChildren(timeline_->frame(1));
  if (serial != frame_change_serial_) return;  // a child's go-to made another frame current
  // Kept for afterConstruct(), so parameters, actions and the script wait until construction is
  // over.
  pending_first_frame_ = std::move(entered);
  first_frame_pending_ = true;
}

void Clip::afterConstruct() {
  DisplayContainer::afterConstruct();
  if (!first_frame_pending_) return;
  // Cleared before any outside code runs, so frame 1's deferred work is done once.
  first_frame_pending_ = false;
  auto entered = std::move(pending_first_frame_);
  pending_first_frame_.clear();
  uint64_t serial = frame_change_serial_;
  applyParameters(entered);
  if (serial != frame_change_serial_) return;
  runActions(timeline_->frame(1));
  if (serial != frame_change_serial_) return;
  runFrameScript(1);
}

std::string Clip::currentLabel() const { return timeline_ ? timeline_->labelAt(current_frame_) : ""; }

void Clip::play() { setPlaying(true); }
void Clip::stop() { setPlaying(false); }

int Clip::resolveLabel(const std::string& label) const { return timeline_ ? timeline_->frameOfLabel(label) : 0; }

void Clip::gotoAndPlay(int frame) {
  setPlaying(true);
  changeFrame(resolveFrame(frame));
}
void Clip::gotoAndStop(int frame) {
  setPlaying(false);
  changeFrame(resolveFrame(frame));
}
void Clip::gotoAndPlay(const std::string& label) {
  // An unknown label gives 0: the clip starts playing but stays on its frame.
  int f = resolveLabel(label);
  setPlaying(true);
  if (f) changeFrame(f);
}
void Clip::gotoAndStop(const std::string& label) {
  int f = resolveLabel(label);
  setPlaying(false);
  if (f) changeFrame(f);
}
void Clip::nextFrame() {
  // Stops the clip even on the last frame, where there is nothing to step to.
  setPlaying(false);
  if (current_frame_ < totalFrames()) changeFrame(current_frame_ + 1);
}
void Clip::prevFrame() {
  setPlaying(false);
  if (current_frame_ > 1) changeFrame(current_frame_ - 1);
}

void Clip::advance() {
  if (!playing_ || totalFrames() <= 1) return;
  changeFrame(current_frame_ < totalFrames() ? current_frame_ + 1 : 1);
}

DisplayObjectPtr Clip::placedChild(int id) const {
  for (const Placed& p : placed_) {
    if (p.id != id) continue;
    // The list may still name a child that was destroyed or moved to another parent; neither
    // counts as placed.
    if (auto node = p.node.lock(); node && node->parent() == this) return node;
  }
  return nullptr;
}

void Clip::addFrameScript(int frame, FunctionPtr script) {
  if (script) frame_scripts_[frame] = std::move(script);
  else frame_scripts_.erase(frame);
}

void Clip::changeFrame(int frame) {
  // Going to the current frame does nothing more: its children, actions and script are not run
  // again.
  if (!timeline_ || frame == current_frame_) return;
  // A script or a child may drop the last outside reference to this clip; this one keeps it alive
  // until the method returns.
  ObjectPtr keep = shared_from_this();
  current_frame_ = frame;
  frameEntered(frame);
  uint64_t serial = ++frame_change_serial_;
  const FrameData& data = timeline_->frame(frame);
  removeLeavingChildren(data);
  auto entered = addEnteringChildren(data);
  // A child made above may have sent the clip to another frame. That nested call has done its own
  // frame's work, so going on would run this frame's actions on top of it.
  if (serial != frame_change_serial_) return;
  applyParameters(entered);
  if (serial != frame_change_serial_) return;
  runActions(data);
  if (serial != frame_change_serial_) return;
  runFrameScript(frame);
}

void Clip::removeLeavingChildren(const FrameData& frame) {
  std::unordered_set<std::uint64_t> staying;
  staying.reserve(frame.placements.size());
  // Identity is the id together with the start of its span. If placement 7 spans from frame 1 and
  // again from frame 10, going from frame 5 to 12 removes the first instance and makes a new one.
  for (const PlacementState& s : frame.placements) staying.insert(placementKey(s.id, s.spanStart));
  std::vector<Placed> kept;
  std::vector<DisplayObjectPtr> leaving;
  for (const Placed& p : placed_) {
    // An entry stays even when its node is gone, so a child that code removed is not made again
    // while its span lasts.
    if (staying.count(placementKey(p.id, p.span_start))) kept.push_back(p);
    else if (auto node = p.node.lock()) leaving.push_back(node);
  }
  // The list is updated before the nodes are removed, and the strong pointers in leaving keep them
  // alive meanwhile.
  placed_ = std::move(kept);
  for (const auto& node : leaving) {
    if (node->parent() == this) removeChild(node);
  }
}

int Clip::indexForDepth(int depth, const PlacedIndex& index) const {
  // Deeper than every placed child, above the top one: the common case of a frame built from
  // nothing, back to front, answered without a walk.
  if (depth >= index.deepest && !children().empty() && index.nodes.count(children().back().get())) return numChildren();
  // Before the first placed child (in the order placed) that lies deeper; else above the top
  // placed child.
  for (const Placed& p : placed_) {
    // With placed children at depths 1 and 5 and a child X added by code on top, depth 3 takes the
    // index of the one at 5, which is 1. Depth 7 finds none deeper and goes right above it, at 2,
    // still below X.
    if (p.depth <= depth) continue;
    auto node = p.node.lock();
    if (node && node->parent() == this) return getChildIndex(node.get());
  }
  for (int i = numChildren() - 1; i >= 0; --i) {
    const DisplayObject* child = children()[static_cast<std::size_t>(i)].get();
    if (index.nodes.count(child)) return i + 1;
  }
  return 0;
}

std::vector<std::pair<DisplayObjectPtr, int>> Clip::addEnteringChildren(const FrameData& frame) {
  std::vector<std::pair<DisplayObjectPtr, int>> entered;
  const uint64_t serial = frame_change_serial_;
  PlacedIndex index;
  std::unordered_map<std::uint64_t, std::size_t> by_key;
  by_key.reserve(placed_.size());
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    by_key[placementKey(placed_[i].id, placed_[i].span_start)] = i;
    auto node = placed_[i].node.lock();
    if (!node || node->parent() != this) continue;
    index.nodes.insert(node.get());
    index.deepest = std::max(index.deepest, placed_[i].depth);
  }
  for (const PlacementState& s : frame.placements) {
    if (auto existing = by_key.find(placementKey(s.id, s.spanStart)); existing != by_key.end()) {
      // A child already there is kept as it is and only takes the new look, and only where the
      // placement says it applies.
      if (auto node = placed_[existing->second].node.lock(); node && s.applies) applyPlacementState(*node, s);
      continue;
    }
    const PlacementSource* src = timeline_->source(s.id);
    if (!src || !src->make) continue;
    DisplayObjectPtr child = src->make();
    if (!child) continue;
    child->setName(src->name);
    applyPlacementState(*child, s);
    // Worked out before the child joins placed_ and index, so it is not measured against itself.
    int at = indexForDepth(s.depth, index);
    by_key[placementKey(s.id, s.spanStart)] = placed_.size();
    // Recorded before construction, so placedChild() can find the child as soon as it is attached,
    // and a frame change made by its constructor can keep or remove it.
    placed_.push_back({s.id, s.spanStart, s.depth, child});
    index.nodes.insert(child.get());
    index.deepest = std::max(index.deepest, s.depth);
    attachForConstruction(child, at);
    child->construct();
    child->afterConstruct();
    finishPlacing(child);
    entered.emplace_back(child, s.id);
    // A child that changed this clip's frame while it was made ends the work of the old frame.
    if (serial != frame_change_serial_) break;
  }
  return entered;
}

void Clip::applyParameters(const std::vector<std::pair<DisplayObjectPtr, int>>& entered) {
  for (const auto& [child, id] : entered) {
    const PlacementSource* src = timeline_->source(id);
    if (!src) continue;
    for (const auto& [name, value] : src->params) child->setProperty(name, value);
  }
}

void Clip::runActions(const FrameData& frame) {
  // A go-to that changes the frame ends this list. One that names the current frame leaves the
  // serial alone, so the actions after it still run.
  uint64_t serial = frame_change_serial_;
  for (const FrameAction& a : frame.actions) {
    switch (a.kind) {
      case FrameAction::Kind::Stop: stop(); break;
      case FrameAction::Kind::Play: play(); break;
      case FrameAction::Kind::GotoAndPlay:
        // A frame number of 0 means the target is given as a label in text.
        if (a.frame) gotoAndPlay(a.frame); else gotoAndPlay(a.text);
        break;
      case FrameAction::Kind::GotoAndStop:
        if (a.frame) gotoAndStop(a.frame); else gotoAndStop(a.text);
        break;
      case FrameAction::Kind::AnnounceDone:
        if (announcer()) announcer()(*this, true, "");
        break;
      case FrameAction::Kind::AnnounceInfo:
        if (announcer()) announcer()(*this, false, a.text);
        break;
      case FrameAction::Kind::PointerOff:
        setMouseEnabled(false);
        setMouseChildren(false);
        break;
    }
    if (serial != frame_change_serial_) return;
  }
}

void Clip::runFrameScript(int frame) {
  auto it = frame_scripts_.find(frame);
  if (it == frame_scripts_.end()) return;
  // Holds its own reference, because the script may replace or remove itself through
  // addFrameScript() while it runs.
  FunctionPtr script = it->second;
  script->call({});
}

void Clip::startDrag(bool lock_center, std::optional<Rectangle> bounds) {
  // Dragging is kept by the stage, so a clip that is not on one ignores the call.
  if (Stage* s = stage()) s->startDrag(self<Clip>(), lock_center, bounds);
}

void Clip::stopDrag() {
  if (Stage* s = stage()) s->stopDrag();
}

bool Clip::setProperty(const std::string& name, const Value& value) {
  // Values are read loosely: 0, null or an empty text switches a flag off. Names not listed here
  // go to the container.
  if (name == "buttonMode") setButtonMode(value.truthy());
  else if (name == "useHandCursor") setUseHandCursor(value.truthy());
  else if (name == "enabled") setEnabled(value.truthy());
  else if (name == "mouseEnabled") setMouseEnabled(value.truthy());
  else if (name == "mouseChildren") setMouseChildren(value.truthy());
  else return DisplayContainer::setProperty(name, value);
  return true;
}

Value Clip::getProperty(const std::string& name) const {
  if (name == "currentFrame") return current_frame_;
  if (name == "totalFrames") return totalFrames();
  if (name == "buttonMode") return button_mode_;
  if (name == "enabled") return enabled_;
  return DisplayContainer::getProperty(name);
}

}  // namespace runtime
