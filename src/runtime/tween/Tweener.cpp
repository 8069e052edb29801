/*
 * Keeps tweens and delayed calls in one list in creation order and moves them by elapsed time or
 * frames. On each update advance() walks a copy of the list, step() moves an entry and reports
 * whether it ended, and complete() runs its handlers. Entries are ended by setting `done`; sweep()
 * alone removes them, and not while walking_ shows a walk in progress. Which tween may write a
 * property is settled in start() through the `live` flags.
 */
#include "runtime/tween/Tweener.h"

#include <algorithm>
#include <cmath>

namespace runtime::tween {

namespace {

// Time adds up from many frame steps; a hair of tolerance keeps 9 x (1/30) s equal to 0.3 s.
constexpr double kTolerance = 1e-9;

bool named(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Tweener::Id Tweener::to(const ObjectPtr& target, std::vector<TweenProperty> properties, TweenOptions options) {
  if (!target) return 0;
  auto t = std::make_shared<Tween>();
  t->target = target;
  t->raw = target.get();
  for (auto& p : properties) t->properties.push_back(Property{std::move(p.name), 0, p.target, true});
  t->options = std::move(options);
  t->options.duration = std::max(0.0, t->options.duration);
  t->options.delay = std::max(0.0, t->options.delay);
  // Added before starting, because start() compares ids to tell earlier tweens from later ones,
  // and add() assigns the id.
  Id id = add(t);
  if (t->options.delay <= 0) start(*t, *target);
  return id;
}

Tweener::Id Tweener::to(const ObjectPtr& target, std::vector<TweenProperty> properties, double seconds, Easing easing,
                        double delay, std::function<void()> onComplete) {
  TweenOptions options;
  options.duration = seconds;
  options.delay = delay;
  options.easing = easing;
  options.onComplete = std::move(onComplete);
  return to(target, std::move(properties), std::move(options));
}

Tweener::Id Tweener::delayedCall(double seconds, std::function<void()> call) {
  auto t = std::make_shared<Tween>();
  t->isCall = true;
  t->options.delay = std::max(0.0, seconds);
  t->options.onComplete = std::move(call);
  return add(t);
}

Tweener::Id Tweener::delayedCall(double seconds, FunctionPtr call) {
  auto t = std::make_shared<Tween>();
  t->isCall = true;
  t->options.delay = std::max(0.0, seconds);
  t->options.onCompleteFunction = std::move(call);
  return add(t);
}

Tweener::Id Tweener::delayedCallFrames(double frames, std::function<void()> call) {
  Id id = delayedCall(0, std::move(call));
  // add() appends, so back() is the call just created. The 0 passed above is only a placeholder
  // until the delay is set in frames.
  tweens_.back()->options.useFrames = true;
  tweens_.back()->options.delay = std::max(0.0, frames);
  return id;
}

Tweener::Id Tweener::add(TweenPtr tween) {
  tween->id = nextId_++;
  tweens_.push_back(std::move(tween));
  return tweens_.back()->id;
}

// The address alone is not enough: a new object may occupy the memory of a destroyed one, so the
// weak pointer must still be alive too.
bool Tweener::aimsAt(const Tween& t, const Object& target) const {
  return !t.isCall && t.raw == &target && !t.target.expired();
}

bool Tweener::hasLiveProperty(const Tween& t) {
  return std::any_of(t.properties.begin(), t.properties.end(), [](const Property& p) { return p.live; });
}

// If tween 1 moves x and y and tween 2 on x starts, tween 1 keeps only y. If tween 1 starts after
// tween 2 is already running, tween 1 gives up x itself. A later tween still waiting out its delay
// takes nothing yet.
void Tweener::start(Tween& t, Object& target) {
  t.started = true;
  for (auto& other : tweens_) {
    if (other.get() == &t || other->done || !aimsAt(*other, target)) continue;
    if (other->id < t.id) takeProperties(t, *other);
    else if (other->started) takeProperties(*other, t);
  }
  // A tween created without properties passes this test, so it runs its time and completes
  // normally.
  if (!t.properties.empty() && !hasLiveProperty(t)) {
    t.done = true;
    return;
  }
  for (auto& p : t.properties) {
    if (!p.live) continue;
    double v = target.getProperty(p.name).toNumber();
    p.from = std::isfinite(v) ? v : 0.0;
  }
}

void Tweener::takeProperties(Tween& later, Tween& earlier) {
  bool hadLive = hasLiveProperty(earlier);
  for (auto& mine : later.properties) {
    if (!mine.live) continue;
    for (auto& theirs : earlier.properties)
      if (theirs.live && theirs.name == mine.name) theirs.live = false;
  }
  // Ends the earlier tween only if this call took its last live property; one that never had any
  // is left running.
  if (hadLive && !hasLiveProperty(earlier)) earlier.done = true;
}

void Tweener::apply(Tween& t, Object& target, double share, bool finished) {
  for (auto& p : t.properties) {
    if (!p.live) continue;
    // Curves may overshoot (elastic): only the end writes the exact target.
    double value = finished ? p.to : p.from + (p.to - p.from) * share;
    target.setProperty(p.name, Value(value));
  }
}

bool Tweener::step(Tween& t, double amount) {
  t.elapsed += amount;
  const TweenOptions& o = t.options;
  // For a call the delay is the whole wait; its duration is not used.
  if (t.isCall) return t.elapsed + kTolerance >= o.delay;
  ObjectPtr target = t.target.lock();
  if (!target) {
    t.done = true;
    return false;
  }
  if (!t.started) {
    if (t.elapsed + kTolerance < o.delay) return false;
    start(t, *target);
    if (t.done) return false;
  }
  // Time beyond the delay already counts: with a delay of 0.5 and steps of 0.2, the third step
  // reaches 0.6 and starts the tween with run = 0.1.
  double run = t.elapsed - o.delay;
  bool finished = run + kTolerance >= o.duration;
  // Testing `finished` first keeps a zero duration from reaching the division. The clamp covers a
  // run slightly below 0, which the tolerance on the delay allows.
  double share = finished ? 1.0 : Ease::apply(o.easing, std::clamp(run / o.duration, 0.0, 1.0));
  apply(t, *target, share, finished);
  return finished;
}

void Tweener::complete(Tween& t) {
  // Moved out first: the handler may drop the last reference to what it captured.
  auto onComplete = std::move(t.options.onComplete);
  auto function = std::move(t.options.onCompleteFunction);
  if (onComplete) onComplete();
  if (function) function->call();
}

void Tweener::advance(double seconds, double frames) {
  // Handlers may append to tweens_ and reallocate it, which would invalidate an iteration over the
  // list itself.
  const std::vector<TweenPtr> walk = tweens_;  // tweens made during the walk wait for the next update
  // A counter rather than a flag, so an update() called from a handler does not sweep while the
  // outer walk goes on.
  ++walking_;
  for (const TweenPtr& t : walk) {
    if (t->done) continue;
    if (!step(*t, t->options.useFrames ? frames : seconds)) continue;
    // Marked before the handlers run, so inside them the tween is no longer pending and a nested
    // update cannot complete it again.
    t->done = true;
    complete(*t);
  }
  --walking_;
  sweep();
}

void Tweener::sweep() {
  if (walking_ > 0) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->done; }),
                tweens_.end());
}

void Tweener::update(double dtSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dtSeconds > 0)) return;
  advance(dtSeconds, dtSeconds * frameRate_);
}

bool Tweener::cancel(Id id) {
  for (auto& t : tweens_) {
    if (t->id == id && !t->done) {
      t->done = true;
      // May erase from the list being iterated, so the function has to return straight afterwards.
      sweep();
      return true;
    }
  }
  return false;
}

void Tweener::cancelTweensOf(const Object& target) {
  for (auto& t : tweens_)
    if (aimsAt(*t, target)) t->done = true;
  sweep();
}

void Tweener::cancelTweensOf(const Object& target, const std::vector<std::string>& properties) {
  for (auto& t : tweens_) {
    if (t->done || !aimsAt(*t, target)) continue;
    bool hadLive = hasLiveProperty(*t);
    for (auto& p : t->properties)
      if (named(properties, p.name)) p.live = false;
    if (hadLive && !hasLiveProperty(*t)) t->done = true;
  }
  sweep();
}

// Matches delayed calls made from a FunctionPtr; a tween that has the same function as its
// completion is kept.
void Tweener::cancelDelayedCallsTo(const Function& call) {
  for (auto& t : tweens_) {
    const FunctionPtr& f = t->options.onCompleteFunction;
    if (t->isCall && f && f->sameAs(call)) t->done = true;
  }
  sweep();
}

void Tweener::cancelAll() {
  for (auto& t : tweens_) t->done = true;
  sweep();
}

bool Tweener::isTweening(const Object& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenPtr& t) { return !t->done && aimsAt(*t, target); });
}

bool Tweener::isPending(Id id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenPtr& t) { return t->id == id && !t->done; });
}

// Counts instead of taking the list size, since finished entries remain in it until the sweep.
std::size_t Tweener::pendingCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->done; }));
}

}  // namespace runtime::tween
