#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Function.h"
#include "runtime/core/Object.h"
#include "runtime/tween/Ease.h"

namespace runtime::tween {

// One property to animate and the value it ends at.
struct TweenProperty {
  std::string name;
  double target = 0;
};

struct TweenOptions {
  double duration = 0;  // seconds, or frames when useFrames
  double delay = 0;     // in the same unit as duration
  bool useFrames = false;
  Easing easing = Easing::QuadOut;
  std::function<void()> onComplete;
  FunctionPtr onCompleteFunction;  // runs after onComplete when both are given
};

// The tweening facility: animates numeric properties of objects by name (through
// Object::getProperty / setProperty) and runs delayed calls. Time moves only through update()
// or tick(), which the frame loop calls once per frame.
//
// Rules:
// - A tween reads its start values when it starts, that is at once without delay, else when
//   its delay is over; a property that does not read as a number starts from 0. It writes
//   every property on every update while it runs, and exactly the target at the end.
// - Two tweens of one property of one object: the one created later wins. When a tween starts,
//   it takes the properties it names from every earlier tween of the same object (running or
//   still waiting), which go on with the rest; it leaves alone those already driven by a later
//   tween that started before it. A tween left with no property ends silently (no completion),
//   as does a tween whose object is gone: tweens hold their objects weakly.
// - A tween or call completes in the update in which its time is reached; several that complete
//   in one update do so in the order they were created. Completion handlers may start, cancel
//   or finish anything: a tween started there first moves in the next update, and a tween
//   cancelled there before its turn does not complete. Cancelling never runs the completion.
// - A zero duration completes at the first update, never inside the call that started it.
// - Frame-counted tweens and calls move by one frame per tick(); update(dt) moves them by
//   dt * frame rate.
class Tweener {
 public:
  using Id = std::uint64_t;  // 0 is never a tween

  explicit Tweener(double frameRate = 30) : frameRate_(frameRate) {}
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  void setFrameRate(double fps) { frameRate_ = fps > 0 ? fps : frameRate_; }
  double frameRate() const { return frameRate_; }

  Id to(const ObjectPtr& target, std::vector<TweenProperty> properties, TweenOptions options);
  // Over seconds, with the common options spelled out.
  Id to(const ObjectPtr& target, std::vector<TweenProperty> properties, double seconds,
        Easing easing = Easing::QuadOut, double delay = 0, std::function<void()> onComplete = {});

  Id delayedCall(double seconds, std::function<void()> call);
  Id delayedCall(double seconds, FunctionPtr call);
  Id delayedCallFrames(double frames, std::function<void()> call);

  // Cancels a tween or a delayed call; false when it is not pending.
  bool cancel(Id id);
  void cancelTweensOf(const Object& target);
  // Stops animating the named properties only; the tweens go on with the rest.
  void cancelTweensOf(const Object& target, const std::vector<std::string>& properties);
  void cancelDelayedCallsTo(const Function& call);
  void cancelAll();

  bool isTweening(const Object& target) const;
  bool isPending(Id id) const;
  std::size_t pendingCount() const;

  void update(double dtSeconds);
  void tick() { advance(1.0 / frameRate_, 1.0); }

 private:
  struct Property {
    std::string name;
    double from = 0;
    double to = 0;
    bool live = true;
  };
  struct Tween {
    Id id = 0;
    bool isCall = false;
    std::weak_ptr<Object> target;
    const Object* raw = nullptr;
    std::vector<Property> properties;
    TweenOptions options;
    double elapsed = 0;  // since creation, in the tween's own unit
    bool started = false;
    bool done = false;
  };
  using TweenPtr = std::shared_ptr<Tween>;

  Id add(TweenPtr tween);
  void advance(double seconds, double frames);
  // Returns true when the tween has reached its end.
  bool step(Tween& t, double amount);
  void start(Tween& t, Object& target);
  void takeProperties(Tween& later, Tween& earlier);
  void apply(Tween& t, Object& target, double share, bool finished);
  static bool hasLiveProperty(const Tween& t);
  static void complete(Tween& t);
  bool aimsAt(const Tween& t, const Object& target) const;
  // Drops finished tweens, unless an update is walking the list (it sweeps at its end).
  void sweep();

  double frameRate_;
  Id nextId_ = 1;
  std::vector<TweenPtr> tweens_;  // in creation order
  int walking_ = 0;
};

}  // namespace runtime::tween
