/*
 * Runs the root of the display tree: frame ticks, the ordered advance of clips, pointer and key
 * input, and dragging. A tick runs tweens, animation work, clips, services and service work in
 * that order, then looks again at what lies under the pointer. Pointer calls store the position or
 * button state, find a target by walking the tree front to back, bring the hover up to date and
 * then send their own event. Clips that advance are kept in a list sorted by tree order only when
 * needed, and a walk over it tolerates clips that come and go. Hovered, pressed and dragged nodes
 * are held weakly, so the stage does not keep them alive.
 */
#include "runtime/display/Stage.h"

#include <algorithm>

#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/services/Services.h"

namespace runtime {

RT_REGISTER(Stage, "runtime.display")

namespace {
// The stage created last; its destructor clears the pointer only if no later stage has taken its
// place.
Stage* current_stage = nullptr;

std::vector<DisplayObject*> ancestry(DisplayObject* node) {
  std::vector<DisplayObject*> chain;
  for (DisplayObject* n = node; n; n = n->parent()) chain.push_back(n);
  return chain;  // innermost first
}
}  // namespace

Stage::Stage() {
  // The stage counts as notified from the start, which lets finishPlacing tell its children
  // without waiting for a notice to the stage itself.
  stage_notified_ = true;
  stage_ = this;
}

Stage::~Stage() {
  if (current_stage == this) current_stage = nullptr;
  // Children held elsewhere outlive the stage: they are on no stage from here on.
  for (const auto& child : children()) {
    // This must happen while the Stage part still exists, since setStageOfSubtree reports to the
    // old stage. The container destructor that runs next then finds these children without a
    // stage.
    if (child->parent() == this) child->setStageOfSubtree(nullptr);
  }
}

std::shared_ptr<Stage> Stage::create(double width, double height, double frame_rate) {
  auto s = make<Stage>();
  s->width_ = width;
  s->height_ = height;
  s->setFrameRate(frame_rate);
  current_stage = s.get();
  return s;
}

Stage* Stage::current() { return current_stage; }

void Stage::setSize(double w, double h) {
  width_ = w;
  height_ = h;
  invalidate();
}

void Stage::placeDocument(const DisplayObjectPtr& document) {
  // Attached before construct(), so that the document can reach its stage there; the added notices
  // wait until both construction steps are done.
  attachForConstruction(document, numChildren());
  document->construct();
  document->afterConstruct();
  finishPlacing(document);
}

void Stage::addTickWork(TickPhase phase, std::function<void()> work) {
  (phase == TickPhase::Animation ? animation_work_ : service_work_).push_back(std::move(work));
}

void Stage::tick() {
  // Holds the stage for the whole tick, even if a listener drops the last outside reference.
  ObjectPtr keep = shared_from_this();
  ++ticks_;
  FrameTicker::broadcast();
  services::Services& platform = services::Services::current();
  platform.advanceTweens();
  for (std::size_t i = 0; i < animation_work_.size(); ++i) animation_work_[i]();
  advanceClips();
  // The nominal length of a frame in milliseconds, not measured time: at 25 frames a second, 40.
  platform.deliver(1000.0 / frame_rate_);
  for (std::size_t i = 0; i < service_work_.size(); ++i) service_work_[i]();
  // Last, because the work above may have moved nodes under a pointer that stayed still.
  refreshPointer();
}

void Stage::clipAdvancingChanged(Clip& clip) {
  // A slot of 0 or more means the clip is in advancing_. Nothing is done when list and clip
  // already agree, or when the clip is on another stage.
  const bool listed = clip.advancing_slot_ >= 0;
  if (clip.advances() == listed || clip.stage() != this) return;
  if (listed) {
    forgetAdvancing(clip);
    return;
  }
  clip.advancing_slot_ = static_cast<int>(advancing_.size());
  advancing_.push_back(&clip);
  // Appended at the end, with sorting put off to the next walk, so that many clips joining at once
  // cost one sort.
  order_stale_ = true;
  if (walk_) joinWalk(clip);
}

void Stage::forgetAdvancing(Clip& clip) {
  const int slot = clip.advancing_slot_;
  // The slot must hold this very clip, so a slot number that belongs to another stage's list
  // removes nothing here.
  if (slot < 0 || slot >= static_cast<int>(advancing_.size()) || advancing_[static_cast<std::size_t>(slot)] != &clip) return;
  // Erased in place: what stays keeps its order.
  advancing_.erase(advancing_.begin() + slot);
  // Later clips have moved down by one: after slot 1 of 4 goes, slots 2 and 3 become 1 and 2.
  for (std::size_t i = static_cast<std::size_t>(slot); i < advancing_.size(); ++i) advancing_[i]->advancing_slot_ = static_cast<int>(i);
  clip.advancing_slot_ = -1;
}

bool Stage::treeBefore(const DisplayObject* a, const DisplayObject* b) {
  // A node is not before itself, as std::sort requires of its comparison.
  if (a == b) return false;
  chain_a_.clear();
  chain_b_.clear();
  for (const DisplayObject* n = a; n; n = n->parent()) chain_a_.push_back(n);
  for (const DisplayObject* n = b; n; n = n->parent()) chain_b_.push_back(n);
  std::size_t i = chain_a_.size(), j = chain_b_.size();
  if (chain_a_[i - 1] != chain_b_[j - 1]) return false;  // not in one tree
  while (i > 0 && j > 0 && chain_a_[i - 1] == chain_b_[j - 1]) --i, --j;
  if (i == 0) return true;   // a is above b
  if (j == 0) return false;  // b is above a
  // Below their lowest common ancestor they part: the earlier child there comes first.
  const DisplayObject* common = chain_a_[i];
  // The chains run from node to root. For [Q, P, S] and [R, P, S] the loop stops with i and j at
  // 1: P at index 1 is the common ancestor, and Q and R at index 0 are the branches to compare.
  const DisplayObject* from_a = chain_a_[i - 1];
  const DisplayObject* from_b = chain_b_[j - 1];
  for (const auto& child : common->asContainer()->children()) {
    if (child.get() == from_a) return true;
    if (child.get() == from_b) return false;
  }
  return false;
}

void Stage::putAdvancingInOrder() {
  order_stale_ = false;
  std::sort(advancing_.begin(), advancing_.end(), [this](const Clip* a, const Clip* b) { return treeBefore(a, b); });
  // The sort moves clips without touching their slots, and forgetAdvancing relies on the slots
  // being right.
  for (std::size_t i = 0; i < advancing_.size(); ++i) advancing_[i]->advancing_slot_ = static_cast<int>(i);
}

void Stage::advanceClips() {
  if (advancing_.empty()) return;
  if (order_stale_) putAdvancingInOrder();
  ClipWalk walk;
  // Borrows the buffer of the last walk to save an allocation. It is handed back at the end; a
  // walk nested in this one works with a buffer of its own.
  walk.clips = std::move(spare_walk_);
  walk.clips.clear();
  walk.serial = ++walks_;
  walk.joins_before = joins_;
  for (Clip* clip : advancing_) {
    clip->walk_serial_ = walk.serial;
    // Weak references, because advancing one clip may remove or destroy others further on.
    walk.clips.emplace_back(std::static_pointer_cast<Clip>(clip->shared_from_this()));
  }
  // The outer walk is put back afterwards, so that joinWalk works on the innermost one running.
  ClipWalk* outer = walk_;
  walk_ = &walk;
  // The size is read each round, since joinWalk may insert clips behind the current position.
  for (walk.at = 0; walk.at < walk.clips.size(); ++walk.at) {
    auto clip = walk.clips[walk.at].lock();
    if (clip && clip->stage() == this) clip->advance();
  }
  walk_ = outer;
  walk.clips.clear();
  spare_walk_ = std::move(walk.clips);
}

void Stage::joinWalk(Clip& clip) {
  ClipWalk& walk = *walk_;
  // Keeps a clip from entering the same walk twice. One whose stage_join_ is above the count at
  // the start, such as 8 against 7, waits for the next walk.
  if (clip.walk_serial_ == walk.serial || clip.stage_join_ > walk.joins_before) return;
  auto current = walk.clips[walk.at].lock();
  // Only a clip later in tree order than the one now advancing can still join; the walk has passed
  // the place of an earlier one.
  if (!current || current->stage() != this || !treeBefore(current.get(), &clip)) return;
  clip.walk_serial_ = walk.serial;
  std::size_t at = walk.at + 1;
  for (; at < walk.clips.size(); ++at) {
    auto later = walk.clips[at].lock();
    // Stops at the first live clip that belongs after the new one. Entries that died or left the
    // stage are passed over, as they have no place to compare.
    if (later && later->stage() == this && treeBefore(&clip, later.get())) break;
  }
  walk.clips.insert(walk.clips.begin() + static_cast<std::ptrdiff_t>(at),
                    std::static_pointer_cast<Clip>(clip.shared_from_this()));
}

// ---- pointer ----

DisplayObject* Stage::hitTarget(DisplayObject& node, const Matrix& to_stage, double x, double y, bool& hit) {
  // There are two results: hit says that something here stops the search, and the return value
  // says who takes the event. A painted leaf that takes no input gives true with null, which
  // leaves the decision to its container.
  hit = false;
  if (!node.visible() || node.isMask()) return nullptr;
  Matrix m = to_stage * node.matrix();
  if (auto mask = node.mask()) {
    // Tested in the mask's own coordinates, so a point outside the mask misses the whole subtree.
    Point mp = mask->globalToLocal({x, y});
    if (!mask->hitTestLocal(mp.x, mp.y)) return nullptr;
  }
  auto* container = node.asContainer();
  if (!container) {
    Point p = m.inverted().apply(Point{x, y});
    hit = node.hitTestLocal(p.x, p.y);
    if (!hit) return nullptr;
    auto* interactive = dynamic_cast<InteractiveObject*>(&node);
    return interactive && interactive->mouseEnabled() ? &node : nullptr;
  }
  const auto& kids = container->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    bool child_hit = false;
    DisplayObject* t = hitTarget(**it, m, x, y, child_hit);
    if (!child_hit) continue;
    // Something painted here. A container that keeps its children from the pointer takes the
    // hit itself; a hit on a plain leaf goes to the container.
    if (t && container->mouseChildren()) {
      hit = true;
      return t;
    }
    // Reached when the child named no target or mouseChildren is off. For a disabled button inside
    // an enabled panel, the panel becomes the target.
    if (container->mouseEnabled()) {
      hit = true;
      return container;
    }
    // A container that takes no pointer input lets the hit through to what lies behind.
  }
  return nullptr;
}

DisplayObject* Stage::pointerTargetAt(double x, double y) {
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    bool hit = false;
    DisplayObject* t = hitTarget(**it, Matrix{}, x, y, hit);
    if (t) return t;
  }
  // Bare stage counts as a target, so the result is never null; pointerDown relies on that.
  return this;
}

void Stage::dispatchMouse(DisplayObject* target, const std::string& type, bool bubbles) {
  if (!target) return;
  auto e = std::make_shared<MouseEvent>(type, bubbles, pointer_.x, pointer_.y);
  // Converted for each receiver, so one pointer position gives different local coordinates to a
  // button and to its panel.
  Point local = target->globalToLocal(pointer_);
  e->localX = local.x;
  e->localY = local.y;
  e->buttonDown = button_down_;
  target->dispatchEvent(e);
}

void Stage::updateHover(DisplayObject* target) {
  auto old_ptr = hover_.lock();
  DisplayObject* old = old_ptr.get();
  // A node that has left this stage gets no out events.
  if (old && old->stage() != this) old = nullptr;
  if (old == target) return;
  ObjectPtr keep_target = target ? target->shared_from_this() : nullptr;
  std::vector<DisplayObject*> old_chain = old ? ancestry(old) : std::vector<DisplayObject*>{};
  std::vector<DisplayObject*> new_chain = target ? ancestry(target) : std::vector<DisplayObject*>{};
  auto in = [](const std::vector<DisplayObject*>& chain, DisplayObject* n) {
    return std::find(chain.begin(), chain.end(), n) != chain.end();
  };
  if (old) {
    dispatchMouse(old, MouseEvent::MOUSE_OUT, true);
    for (DisplayObject* n : old_chain) {
      // Ancestors common to both targets hear nothing: going from one button to another in the
      // same panel, the panel gets neither a roll out nor a roll over.
      if (!in(new_chain, n)) dispatchMouse(n, MouseEvent::ROLL_OUT, false);
    }
  }
  // Changed between the out and over events, so over listeners already find the new target in
  // place.
  hover_ = target ? std::static_pointer_cast<DisplayObject>(target->shared_from_this()) : nullptr;
  if (target) {
    dispatchMouse(target, MouseEvent::MOUSE_OVER, true);
    // Roll over goes from the outermost node inward, the reverse of roll out.
    for (auto it = new_chain.rbegin(); it != new_chain.rend(); ++it) {
      if (!in(old_chain, *it)) dispatchMouse(*it, MouseEvent::ROLL_OVER, false);
    }
  }
}

void Stage::pointerMove(double x, double y) {
  ObjectPtr keep = shared_from_this();
  pointer_ = {x, y};
  pointer_inside_ = true;
  // The dragged node moves first, so that the target is found with it in its new place.
  followDrag();
  DisplayObject* target = pointerTargetAt(x, y);
  updateHover(target);
  dispatchMouse(target, MouseEvent::MOUSE_MOVE, true);
}

void Stage::pointerDown() {
  ObjectPtr keep = shared_from_this();
  button_down_ = true;
  DisplayObject* target = pointerTargetAt(pointer_.x, pointer_.y);
  // The tree may have changed since the last move, so over events are brought up to date before
  // the press.
  updateHover(target);
  pressed_ = std::static_pointer_cast<DisplayObject>(target->shared_from_this());
  dispatchMouse(target, MouseEvent::MOUSE_DOWN, true);
}

void Stage::pointerUp() {
  ObjectPtr keep = shared_from_this();
  button_down_ = false;
  // Once the pointer has left, its last position no longer counts and the stage itself gets the
  // release.
  DisplayObject* target = pointer_inside_ ? pointerTargetAt(pointer_.x, pointer_.y) : this;
  auto pressed = pressed_.lock();
  pressed_.reset();
  dispatchMouse(target, MouseEvent::MOUSE_UP, true);
  // A click needs press and release on the same node, still on this stage after the MOUSE_UP
  // listeners. The locked pointer keeps that node alive until here.
  if (pressed && pressed.get() == target && target->stage() == this) dispatchMouse(target, MouseEvent::CLICK, true);
}

void Stage::pointerLeave() {
  ObjectPtr keep = shared_from_this();
  pointer_inside_ = false;
  updateHover(nullptr);
  dispatchEvent(std::make_shared<Event>(Event::MOUSE_LEAVE));
}

void Stage::refreshPointer() {
  if (!pointer_inside_) return;
  // Sends only hover events, without MOUSE_MOVE, since the pointer itself has not moved.
  updateHover(pointerTargetAt(pointer_.x, pointer_.y));
}

bool Stage::wantsHandCursor() const {
  auto hover = hover_.lock();
  // Walks upward, so anything inside a button clip shows the hand as well.
  for (DisplayObject* n = hover.get(); n; n = n->parent()) {
    if (auto* clip = dynamic_cast<Clip*>(n); clip && clip->buttonMode() && clip->useHandCursor()) return true;
  }
  return false;
}

// ---- keys ----

void Stage::keyDown(uint32_t key_code, uint32_t char_code, bool shift) {
  // Keys are dispatched on the stage itself.
  dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, key_code, char_code, shift));
}

void Stage::keyUp(uint32_t key_code, uint32_t char_code, bool shift) {
  dispatchEvent(std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, key_code, char_code, shift));
}

// ---- drag ----

void Stage::startDrag(const std::shared_ptr<DisplayObject>& node, bool lock_center, std::optional<Rectangle> bounds) {
  if (!node || !node->parent()) return;
  Point in_parent = node->parent()->globalToLocal(pointer_);
  drag_.node = node;
  drag_.bounds = bounds;
  // The offset keeps the node where it was grabbed: with the node at 50 and the pointer at 60 it
  // is -10, so a pointer at 75 puts the node at 65. With lock_center the node's origin sits on the
  // pointer.
  drag_.offset = lock_center ? Point{0, 0} : Point{node->x() - in_parent.x, node->y() - in_parent.y};
  followDrag();
}

// Dropping the node is enough, as followDrag does nothing without it and the next startDrag
// replaces bounds and offset.
void Stage::stopDrag() { drag_.node.reset(); }

void Stage::followDrag() {
  auto node = drag_.node.lock();
  if (!node || !node->parent()) return;
  // Worked out anew each time, since the parent may have moved or the node may have a new one.
  Point in_parent = node->parent()->globalToLocal(pointer_);
  double x = in_parent.x + drag_.offset.x, y = in_parent.y + drag_.offset.y;
  if (drag_.bounds) {
    // The bounds are in the parent's coordinates and limit the node's position, not its edges.
    // Left must not exceed right, nor top bottom, as std::clamp requires.
    x = std::clamp(x, drag_.bounds->left(), drag_.bounds->right());
    y = std::clamp(y, drag_.bounds->top(), drag_.bounds->bottom());
  }
  node->setPosition(x, y);
}

}  // namespace runtime
