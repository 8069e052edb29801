/*
 * Takes an entity through creation and destruction as it enters and leaves the stage, and runs its
 * frame-counted callbacks and recorded listeners. Switching awareness on hooks it to the frame
 * ticker and queues a creation check, which creates it on stage or waits for ADDED_TO_STAGE.
 * Leaving the stage destroys it and detaches the recorded listeners; while still aware, it then
 * checks again for a new creation. The tick hook works on the small EntityTick record and enters
 * the entity only when a delayed call is due, the shown frame has changed or the counter has
 * wrapped.
 */
#include "game_engine/entity/Entity.h"

#include <cmath>

#include "game_engine/entity/Container.h"
#include "game_engine/entity/EntityTickSource.h"
#include "game_engine/timing/FrameTimer.h"
#include "game_engine/util/Memory.h"

namespace game_engine::entity {

using runtime::Event;
using runtime::EventDispatcher;
using runtime::FunctionPtr;
using runtime::ObjectPtr;
using runtime::Value;

RT_REGISTER(Entity, "game_engine.entity")

namespace {
// The highest tick a uint32_t frame counter can reach; a call due later would never be matched.
constexpr double kMaxDelay = 4294967295.0;

bool sameTick(const Value& stored, const Value& given) { return stored.looseEquals(given); }

void callEach(const Value& funcs) {
  callback::forEachFunction(funcs, [](const FunctionPtr& f) { f->call({}); });
}
}  // namespace

Entity::Entity() : tick_(EntityTick::acquire(this)), _frame_counter(tick_->frame_counter) {}

Entity::~Entity() {
  // The hook carries tick_ as its state, so it must go before the record is released.
  if (_aware) runtime::FrameTicker::removeHook(this, {&Entity::handlerFrameTick, tick_});
  EntityTick::release(tick_);
  if (!mem_id.empty()) util::Memory::clear(mem_id);
}

void Entity::construct() {
  Clip::construct();
  // Order matters here: setAware at the end queues check_create_ through cm, so both must exist by
  // then. The defaults are set before setDefaults so that a subclass can override them, and the
  // container is there before initChildren.
  tick_->shown_frame = static_cast<uint32_t>(currentFrame());
  check_create_ = runtime::fn(this, &Entity::checkCreate);
  announce_children_ = runtime::fn(this, &Entity::announceChildrenCreated);

  _aware_after_children_created = DEFAULT_AWARE_AFTER_CHILDREN_CREATED;
  _aware_after_destroy = DEFAULT_AWARE_AFTER_DESTROY;
  _recursive_awareness = DEFAULT_RECURSIVE_AWARENESS;
  setDefaults();
  container = runtime::make<Container>(this);
  initChildren();
  cm = std::make_shared<callback::CallBackManager>(runtime::ValueList{CB_TYPE_AFTER_CREATE, CB_TYPE_DELAY_FRAMES});
  mem_id = util::Memory::registerId();
  setAware(true);
}

// ---- awareness ----

void Entity::aware(bool v) {
  setAware(v);
  if (!_recursive_awareness) return;
  // Uses setAware on the children, so the switch reaches direct child entities but not
  // grandchildren.
  std::vector<runtime::DisplayObjectPtr> kids = children();
  for (const auto& child : kids) {
    if (auto* e = dynamic_cast<Entity*>(child.get())) e->setAware(v);
  }
}

void Entity::setAware(bool v) {
  // Setting the same value again must not restart the counter or drop waiting calls.
  if (v == _aware) return;
  _aware = v;
  ++awareness_switches_;
  if (v) {
    runtime::FrameTicker::addHook(this, {&Entity::handlerFrameTick, tick_});
    // Ticks count from 0 again with each switch-on, so the creation check below is due at tick 0,
    // the first one heard.
    _frame_counter = 0;
    tick_->delayed_due = false;
    if (cm) {
      cm->addTypes(Value(CB_TYPE_DELAY_FRAMES));
      addCB(CB_TYPE_DELAY_FRAMES, Value(check_create_), Value(1));
    }
  } else {
    runtime::FrameTicker::removeHook(this, {&Entity::handlerFrameTick, tick_});
    tick_->delayed_due = false;
    // Delayed calls do not survive switching off: their due ticks belong to a count that starts
    // over.
    if (cm) cm->removeCB(CB_TYPE_DELAY_FRAMES);
    // Without this, an entity that is no longer aware would still be created when it reaches the
    // stage.
    if (stage_wait_) {
      FunctionPtr wait = std::move(stage_wait_);
      stopListening(this, Event::ADDED_TO_STAGE, wait);
    }
  }
}

// ---- callbacks ----

void Entity::addCB(const std::string& type, const Value& func, const Value& info, bool lock) {
  if (!cm) return;
  if (type == CB_TYPE_DELAY_FRAMES) {
    // A count that is negative, fractional or too large is ignored without a message.
    if (!info.isInteger() || info.toNumber() < 0 || info.toNumber() > kMaxDelay) return;
    double n = info.toNumber();
    if (n == 0) {
      callEach(func);
      return;
    }
    // With the counter at 5 and n = 3 the call is due at 7, the third tick from now (5, 6, 7).
    // Inside a tick the counter has already moved on, so n = 1 means the next tick, not the
    // current one.
    const double due = static_cast<double>(_frame_counter) + n - 1;
    cm->addCB(type, func, Value(due), lock);
    tick_->noteDue(static_cast<uint64_t>(due));
  } else if (type == CB_TYPE_AFTER_CREATE) {
    // Creation is announced once per creation, so a late caller is served at once instead of
    // waiting for the next one.
    if (_created) callEach(func);
    else cm->addCB(type, func, info, lock);
  } else {
    cm->addCB(type, func, info);
  }
}

void Entity::removeCB(const std::string& type, const Value& func) {
  if (cm) cm->removeCB(type, func);
}

std::shared_ptr<callback::CallBackArray> Entity::delayList() {
  // The list is looked up again only when the revision of cm differs from the one last seen.
  if (delay_list_revision_ != cm->revision()) {
    delay_list_ = cm->sharedList(CB_TYPE_DELAY_FRAMES);
    delay_list_revision_ = cm->revision();
  }
  return delay_list_;
}

void Entity::handlerFrameTick(void* state) {
  EntityTick& tick = *static_cast<EntityTick*>(state);
  // c is the number of this tick, while the counter already names the next one, as addCB expects.
  const uint32_t c = tick.frame_counter++;
  if (tick.delayed_due && tick.next_due <= c) {
    // The slow path does the wrap and frame checks itself, hence the return.
    tick.entity->runDelayedCallsThenCheckFrame(c);
    return;
  }
  // The counter has wrapped past its maximum, so due ticks from the old count no longer mean
  // anything.
  if (tick.frame_counter == 0) tick.entity->dropDelayedCalls();
  if (tick.shown_frame != tick.old_frame) tick.entity->noteFrameChange();
}

void Entity::runDelayedCallsThenCheckFrame(uint32_t c) {
  // A delayed call may release the last other reference to the entity.
  ObjectPtr keep = shared_from_this();
  const uint64_t switches = awareness_switches_;
  // Held for the walk: a delayed call may drop the list (switching awareness off).
  if (std::shared_ptr<callback::CallBackArray> list = delayList()) list->callWithInfo(Value(c), sameTick);
  if (_frame_counter == 0) dropDelayedCalls();
  else scheduleNextDelayedCall();
  // The check belongs to the hook being heard: switched off, or off and on again (a new hook,
  // heard from the next tick), the entity has no check in this tick.
  if (awareness_switches_ == switches && tick_->shown_frame != tick_->old_frame) noteFrameChange();
}

void Entity::dropDelayedCalls() {
  cm->removeCB(CB_TYPE_DELAY_FRAMES);
  cm->addTypes(Value(CB_TYPE_DELAY_FRAMES));
  tick_->delayed_due = false;
}

void Entity::scheduleNextDelayedCall() {
  tick_->delayed_due = false;
  std::shared_ptr<callback::CallBackArray> list = delayList();
  if (!list) return;
  // A call registered for a tick already passed never runs again.
  const double now = static_cast<double>(_frame_counter);
  for (const auto& r : list->registrations()) {
    const double due = r.info.toNumber();
    // Written as a negated comparison so that a NaN due tick is skipped too.
    if (!(due >= now) || due > kMaxDelay) continue;
    tick_->noteDue(static_cast<uint64_t>(due));
  }
}

void Entity::noteFrameChange() {
  // Marked as seen first, so one change is announced once. The announcement comes a tick later.
  tick_->old_frame = tick_->shown_frame;
  addCB(CB_TYPE_DELAY_FRAMES, Value(announce_children_), Value(1));
}

void Entity::frameEntered(int frame) {
  Clip::frameEntered(frame);
  // Only notes the frame; the next tick compares it. A jump away and back between two ticks
  // therefore goes unannounced.
  tick_->shown_frame = static_cast<uint32_t>(frame);
}

// ---- lifecycle ----

void Entity::checkCreate() {
  if (stage()) {
    ensureCreated();
    return;
  }
  if (stage_wait_) return;  // already waiting
  // The wrapper is kept so that switching awareness off can detach it.
  stage_wait_ = listenOnceWhileVisible(this, Event::ADDED_TO_STAGE, runtime::fn(this, &Entity::ensureCreated));
}

void Entity::ensureCreated() {
  if (_created) return;
  ObjectPtr keep = shared_from_this();
  stage_wait_.reset();
  // Set before create() so that a nested call returns at the top and after-create callbacks added
  // inside create() run at once.
  _created = true;
  if (!timer) timer = runtime::make<timing::FrameTimer>(std::make_unique<EntityTickSource>(*this));
  create();
  // Frame changes made during create() are covered by the announcement below, so the next tick
  // must not announce them again.
  tick_->old_frame = static_cast<uint32_t>(currentFrame());
  cm->call(CB_TYPE_AFTER_CREATE);
  announceChildrenCreated();
  // Comes after the announcement, and also discards delayed calls registered during creation.
  if (!_aware_after_children_created) aware(false);
  addEventListener(Event::REMOVED_FROM_STAGE, runtime::fn(this, &Entity::ensureDestroyed));
}

void Entity::announceChildrenCreated() {
  // The entity hears first, then each child that is an entity.
  childrenCreated();
  // The children as they stand now: one that leaves during the announcement makes no other
  // child miss it.
  std::vector<runtime::DisplayObjectPtr> kids = children();
  for (const auto& child : kids) {
    if (auto* e = dynamic_cast<Entity*>(child.get())) e->siblingsCreated();
  }
}

void Entity::ensureDestroyed() {
  if (!_created) return;
  ObjectPtr keep = shared_from_this();
  // Cleared first so that a nested call does nothing.
  _created = false;
  // Detached before destroy() runs, so destroy() no longer hears events through recorded
  // listeners.
  removeAllListeners();
  destroy();
  aware(_aware && _aware_after_destroy);
  util::Memory::clear(mem_id);
  // If still aware, the entity looks again on the next tick: back on stage it is created anew,
  // otherwise it waits for the stage.
  addCB(CB_TYPE_DELAY_FRAMES, Value(check_create_), Value(1));
}

// ---- scoped listening ----

void Entity::listenWhileVisible(EventDispatcher* source, const std::string& type, const FunctionPtr& listener,
                                bool useCapture, int priority, bool useWeakReference) {
  if (!source || !listener) return;
  source->addEventListener(type, listener, useCapture, priority, useWeakReference);
  // The record holds what removeEventListener needs, so destruction can detach the listener
  // without help from whoever added it. Priority is not needed for that and is left out.
  _listeningTo.store({Value(source->shared_from_this()), Value(type), Value(listener), Value(useCapture)}, Value(1));
}

void Entity::stopListening(EventDispatcher* source, const std::string& type, const FunctionPtr& listener,
                           bool useCapture) {
  if (!source || !listener) return;
  source->removeEventListener(type, listener, useCapture);
  _listeningTo.remove({Value(source->shared_from_this()), Value(type), Value(listener), Value(useCapture)});
}

FunctionPtr Entity::makeStoppingWrapper(EventDispatcher* source, const std::string& type, bool useCapture,
                                        std::function<bool(const Value& event)> body) {
  // The wrapper holds the entity, the source and itself weakly: no cycles through listeners.
  auto wrapper = std::make_shared<std::weak_ptr<runtime::Function>>();
  std::weak_ptr<Object> self = weak_from_this();
  std::weak_ptr<Object> src = source->weak_from_this();
  FunctionPtr f = runtime::fn([wrapper, self, src, type, useCapture, body](runtime::ValueList args) -> Value {
    Value event = args.empty() ? Value() : args[0];
    // The body runs even if the entity is gone; only the detaching needs entity, source and
    // wrapper alive.
    bool done = body(event);
    auto me = std::static_pointer_cast<Entity>(self.lock());
    auto from = std::dynamic_pointer_cast<EventDispatcher>(src.lock());
    FunctionPtr w = wrapper->lock();
    if (done && me && from && w) me->stopListening(from.get(), type, w, useCapture);
    return Value();
  });
  *wrapper = f;
  return f;
}

FunctionPtr Entity::listenOnceWhileVisible(EventDispatcher* source, const std::string& type,
                                           const FunctionPtr& listener, bool useCapture, int priority) {
  if (!source || !listener) return nullptr;
  FunctionPtr wrapper = makeStoppingWrapper(source, type, useCapture, [listener](const Value& event) {
    listener->call({event});
    return true;
  });
  listenWhileVisible(source, type, wrapper, useCapture, priority);
  // The source knows the wrapper, not the listener, so stopListening must be given this result.
  return wrapper;
}

void Entity::listenWhileVisibleEx(EventDispatcher* source, const std::string& type, const FunctionPtr& listener,
                                  bool useCapture, int priority) {
  // Any listener for this type on the source blocks the new one, whoever added it.
  if (!source || source->hasEventListener(type)) return;
  listenWhileVisible(source, type, listener, useCapture, priority);
}

FunctionPtr Entity::listenNTimesWhileVisible(int32_t n, EventDispatcher* source, const std::string& type,
                                             const FunctionPtr& listener, bool useCapture, int priority) {
  if (n <= 0 || !source || !listener) return nullptr;
  auto calls = std::make_shared<int32_t>(0);
  FunctionPtr wrapper = makeStoppingWrapper(source, type, useCapture, [listener, calls, n](const Value& event) {
    // The listener also gets the number of earlier calls: with n = 3 it sees 0, 1 and 2, and is
    // detached after the third.
    int32_t earlier = (*calls)++;
    listener->call({event, Value(earlier)});
    return *calls >= n;
  });
  listenWhileVisible(source, type, wrapper, useCapture, priority);
  return wrapper;
}

void Entity::removeAllListeners() {
  // Stop from a copy of the records: stopping changes the tree being walked.
  std::vector<util::DictionaryTree::Keys> records;
  _listeningTo.forEach([&](const util::DictionaryTree::Keys& keys, const Value&) { records.push_back(keys); });
  for (const auto& keys : records) {
    auto source = keys[0].as<EventDispatcher>();
    auto listener = keys[2].asFunction();
    if (source && listener) stopListening(source.get(), keys[1].toString(), listener, keys[3].truthy());
  }
  // Records of sources that are gone: nothing to detach, only the records to drop.
  _listeningTo.removeExpired();
}

void Entity::removeListenersFrom(EventDispatcher* source, const std::string& type) {
  if (!source) return;
  // An empty type selects the listeners for every event type of this source.
  util::DictionaryTree::Keys prefix{Value(source->shared_from_this())};
  if (!type.empty()) prefix.push_back(Value(type));
  auto branch = _listeningTo.retrieve(prefix);
  if (!branch) return;
  auto* tree = std::get_if<std::shared_ptr<util::DictionaryTree>>(&*branch);
  if (!tree || !*tree) return;
  std::vector<util::DictionaryTree::Keys> records;
  (*tree)->forEach([&](const util::DictionaryTree::Keys& keys, const Value&) {
    // Keys inside the branch are relative to it. Putting the prefix back restores the order
    // source, type, listener, capture that the indexes below rely on.
    util::DictionaryTree::Keys full = prefix;
    full.insert(full.end(), keys.begin(), keys.end());
    records.push_back(std::move(full));
  });
  for (const auto& keys : records) {
    auto listener = keys[2].asFunction();
    if (listener) stopListening(source, keys[1].toString(), listener, keys[3].truthy());
  }
}

// ---- display ----

void Entity::remove(bool with_stop, bool retain_awareness) {
  // Leaving the parent may release the last reference while this method is still running.
  ObjectPtr keep = shared_from_this();
  if (with_stop) stop();
  if (!retain_awareness) aware(false);
  if (parent()) parent()->removeChild(this);
}

// Brings the angle into one turn from 0: -90 becomes 270 and 450 becomes 90.
void Entity::setRot(double r) { setRotation(r - 360.0 * std::floor(r / 360.0)); }

void Entity::playReverse() {
  // Calls the base version because the entity's own stop() would end a reverse run.
  Clip::stop();
  if (!reverse_step_) reverse_step_ = runtime::fn(this, &Entity::reverseStep);
  listenWhileVisible(this, Event::ENTER_FRAME, reverse_step_);
}

bool Entity::isPlayingReverse() const {
  // Having a step function is not enough: removeAllListeners detaches it but leaves the member
  // set, so the listening record decides.
  if (!reverse_step_) return false;
  auto* self = const_cast<Entity*>(this);
  return _listeningTo
      .retrieve({Value(self->shared_from_this()), Value(Event::ENTER_FRAME), Value(reverse_step_), Value(false)})
      .has_value();
}

void Entity::reverseStep() {
  // Reverse play loops: after frame 1 comes the last frame.
  if (currentFrame() <= 1) gotoAndStop(totalFrames());
  else prevFrame();
}

void Entity::endReverse() {
  if (!reverse_step_) return;
  // Moved out first, so the next reverse run makes a fresh step function.
  FunctionPtr step = std::move(reverse_step_);
  stopListening(this, Event::ENTER_FRAME, step);
}

void Entity::play() {
  // Forward play must end a reverse run first, or the step would keep pulling the timeline back on
  // each frame.
  endReverse();
  Clip::play();
}

void Entity::stop() {
  endReverse();
  Clip::stop();
}

}  // namespace game_engine::entity
