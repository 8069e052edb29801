#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace runtime {

// One run of a game and everything it owns: the services, settings, sounds, fonts, the art source,
// the stage and what the backend keeps for it, and the state each engine package attaches. A package
// keeps no static of its own: it asks the run for its state (`Player::current().attached<State>()`),
// which is made on first use and destroyed with the run, last made first. Ending a run is destroying
// its player, so a new run (a live reload, the next test) starts from a fresh world by construction.
//
// Players nest like scopes: making one makes it the current run, destroying it brings back the one
// before. Code that runs before any player was made (a tool, a test without a fixture) gets the
// process's own, made on first use.
//
// Threads: state is made on first use under a lock, and found without one, so a worker thread may
// reach state the frame thread has made; the player itself is made and destroyed on one thread.
class Player {
 public:
  Player();
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // The run in progress.
  static Player& current();

  // This run's state of type T, made with T() the first time it is asked for.
  template <class T>
  T& attached() {
    const size_t id = slotOf<T>();
    if (void* found = slots_[id].load(std::memory_order_acquire)) return *static_cast<T*>(found);
    return *static_cast<T*>(make(id, [] { return static_cast<void*>(new T()); }, &destroy<T>));
  }
  // This run's state of type T if it has been made, else null.
  template <class T>
  T* find() const {
    return static_cast<T*>(slots_[slotOf<T>()].load(std::memory_order_acquire));
  }

  // How many kinds of state a process may attach (a fixed table, so finding never locks).
  static constexpr size_t kMaxKinds = 128;

 private:
  using Destroy = void (*)(void*);
  template <class T>
  static void destroy(void* p) {
    delete static_cast<T*>(p);
  }
  template <class T>
  static size_t slotOf() {
    static const size_t id = nextSlot();
    return id;
  }
  static size_t nextSlot();
  void* make(size_t id, void* (*create)(), Destroy destroy);
  void tearDown();

  struct Made {
    size_t id;
    Destroy destroy;
  };
  std::array<std::atomic<void*>, kMaxKinds> slots_{};
  std::vector<Made> made_;  // in the order made
  std::recursive_mutex making_;
  Player* before_ = nullptr;
};

}  // namespace runtime
