#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game_engine/callback/CallBackManager.h"
#include "game_engine/callback/ICallBack.h"
#include "game_engine/entity/EntityTick.h"
#include "game_engine/util/DictionaryTree.h"
#include "runtime/display/Clip.h"

namespace game_engine::timing {
class FrameTimer;
}

namespace game_engine::entity {

class Container;

// A clip that follows its own presence on the stage: created at the first frame tick after
// construction when it is on the stage by then, or when it reaches the stage; told when the
// children of its frame exist; destroyed when it leaves the stage. It offers named callback
// lists, frame-delayed calls, scoped listeners (dropped at destruction), child queries and a
// frame timer.
class Entity : public runtime::Clip, public callback::ICallBack {
  RT_OBJECT(Entity, runtime::Clip)

  static inline const std::string CB_TYPE_DELAY_FRAMES = "CB_TYPE_DELAY_FRAMES";
  static inline const std::string CB_TYPE_AFTER_CREATE = "CB_TYPE_AFTER_CREATE";
  static constexpr bool DEFAULT_AWARE_AFTER_CHILDREN_CREATED = true;
  static constexpr bool DEFAULT_AWARE_AFTER_DESTROY = false;
  static constexpr bool DEFAULT_RECURSIVE_AWARENESS = false;

  Entity();
  ~Entity() override;

  void construct() override;

  // ---- scoped listening ----
  void listenWhileVisible(runtime::EventDispatcher* source, const std::string& type, const runtime::FunctionPtr& listener,
                          bool useCapture = false, int priority = 0, bool useWeakReference = false);
  // Returns the wrapper that is attached (stop it through the wrapper), null when nothing was.
  runtime::FunctionPtr listenOnceWhileVisible(runtime::EventDispatcher* source, const std::string& type,
                                              const runtime::FunctionPtr& listener, bool useCapture = false,
                                              int priority = 0);
  void listenWhileVisibleEx(runtime::EventDispatcher* source, const std::string& type,
                            const runtime::FunctionPtr& listener, bool useCapture = false, int priority = 0);
  // The listener gets the event and the number of earlier calls; it is detached after n calls.
  runtime::FunctionPtr listenNTimesWhileVisible(int32_t n, runtime::EventDispatcher* source, const std::string& type,
                                                const runtime::FunctionPtr& listener, bool useCapture = false,
                                                int priority = 0);
  void stopListening(runtime::EventDispatcher* source, const std::string& type, const runtime::FunctionPtr& listener,
                     bool useCapture = false);
  void removeAllListeners();
  // An empty type means every type.
  void removeListenersFrom(runtime::EventDispatcher* source, const std::string& type = "");
  // The record of scoped listeners (source, type, listener, capture flag -> 1).
  const util::DictionaryTree& listeningTo() const { return _listeningTo; }

  template <class S>
  void listenWhileVisible(const std::shared_ptr<S>& source, const std::string& type, const runtime::FunctionPtr& listener,
                          bool useCapture = false, int priority = 0, bool useWeakReference = false) {
    listenWhileVisible(source.get(), type, listener, useCapture, priority, useWeakReference);
  }
  template <class S>
  void stopListening(const std::shared_ptr<S>& source, const std::string& type, const runtime::FunctionPtr& listener,
                     bool useCapture = false) {
    stopListening(source.get(), type, listener, useCapture);
  }

  // ---- display ----
  // Stops the timeline, switches awareness off (unless retained) and leaves the parent.
  void remove(bool with_stop = true, bool retain_awareness = false);
  void setPos(const runtime::DisplayObject& other) { setPosition(other.x(), other.y()); }
  void setPos(const runtime::Point& p) { setPosition(p.x, p.y); }
  void setRot(double degrees);
  // Steps the timeline backwards on every frame tick, wrapping from frame 1 to the last.
  void playReverse();
  bool isPlayingReverse() const;
  void play() override;
  void stop() override;

  // ---- lifecycle properties ----
  bool created() const { return _created; }
  void toCreate(bool v) { aware(v); }
  bool aware() const { return _aware; }
  // Switches this entity and, with recursive awareness, its direct entity children.
  void aware(bool v);
  bool aware_after_destroy() const { return _aware_after_destroy; }
  void aware_after_destroy(bool v) { _aware_after_destroy = v; }
  bool aware_after_children_created() const { return _aware_after_children_created; }
  void aware_after_children_created(bool v) { _aware_after_children_created = v; }
  bool recursive_awareness() const { return _recursive_awareness; }
  void recursive_awareness(bool v) { _recursive_awareness = v; }

  // ---- callbacks ----
  void addCB(const std::string& type, const runtime::Value& func, const runtime::Value& info = runtime::Value::null(),
             bool lock = false) override;
  void removeCB(const std::string& type, const runtime::Value& func = runtime::Value::null()) override;

  // Child queries over this entity's own children.
  std::shared_ptr<Container> container;

  // Lifecycle steps; public because they also serve as listeners and delayed calls.
  void checkCreate();
  void ensureCreated();
  virtual void ensureDestroyed();

 protected:
  virtual void create() {}
  virtual void childrenCreated() {}
  virtual void siblingsCreated() {}
  virtual void destroy() {}
  virtual void initChildren() {}
  virtual void setDefaults() {}

  // The awareness switch of this entity alone.
  void setAware(bool v);

  void frameEntered(int frame) override;

  std::shared_ptr<callback::CallBackManager> cm;
  std::string mem_id;
  std::shared_ptr<timing::FrameTimer> timer;

 private:
  // The tick state (first, so that the counter below can refer into it).
  EntityTick* const tick_;

 protected:
  // Frame ticks handled since awareness was last switched on (wraps to 0 after 2^32 - 1).
  uint32_t& _frame_counter;

 private:
  // The frame-tick hook: delayed calls, then the frame-change check. It reads only the tick
  // state until there is work to do.
  static void handlerFrameTick(void* tick);
  void runDelayedCallsThenCheckFrame(uint32_t tick);
  void dropDelayedCalls();
  // Finds the earliest tick at which a registered delayed call can be due.
  void scheduleNextDelayedCall();
  void noteFrameChange();
  // The delayed-call list, looked up again only after the declared types changed.
  std::shared_ptr<callback::CallBackArray> delayList();
  // Creation step 6, also run one tick after a change of frame.
  void announceChildrenCreated();
  void reverseStep();
  void endReverse();
  runtime::FunctionPtr makeStoppingWrapper(runtime::EventDispatcher* source, const std::string& type, bool useCapture,
                                           std::function<bool(const runtime::Value& event)> body);

  bool _created = false;
  bool _aware = false;
  // Counts the switches of `_aware`: a delayed call that switches it ends its tick's hook.
  uint64_t awareness_switches_ = 0;
  bool _aware_after_destroy = DEFAULT_AWARE_AFTER_DESTROY;
  bool _aware_after_children_created = DEFAULT_AWARE_AFTER_CHILDREN_CREATED;
  bool _recursive_awareness = DEFAULT_RECURSIVE_AWARENESS;
  util::DictionaryTree _listeningTo;

  // Bindings made once: making them again for every request would cost allocations.
  runtime::FunctionPtr check_create_;
  runtime::FunctionPtr announce_children_;
  // The once-listener that waits for the stage, while one is pending.
  runtime::FunctionPtr stage_wait_;
  runtime::FunctionPtr reverse_step_;
  std::shared_ptr<callback::CallBackArray> delay_list_;
  uint64_t delay_list_revision_ = UINT64_MAX;
};

using EntityPtr = std::shared_ptr<Entity>;

}  // namespace game_engine::entity
