#include "runtime/core/Player.h"

#include <cstdio>
#include <cstdlib>

namespace runtime {

namespace {
std::atomic<Player*> running{nullptr};
std::atomic<size_t> kinds{0};
}  // namespace

Player::Player() : before_(running.exchange(this)) {}

Player::~Player() {
  tearDown();
  running.store(before_);
}

Player& Player::current() {
  if (Player* p = running.load(std::memory_order_acquire)) return *p;
  // Never destroyed: what a process keeps outside any run lives until the process ends.
  static Player* const process = new Player();
  return *process;
}

size_t Player::nextSlot() {
  const size_t id = kinds.fetch_add(1);
  if (id >= kMaxKinds) {
    std::fprintf(stderr, "Player: more than %zu kinds of run state\n", kMaxKinds);
    std::abort();
  }
  return id;
}

void* Player::make(size_t id, void* (*create)(), Destroy destroy) {
  std::lock_guard<std::recursive_mutex> lock(making_);
  if (void* found = slots_[id].load(std::memory_order_acquire)) return found;  // made meanwhile
  void* made = create();
  slots_[id].store(made, std::memory_order_release);
  made_.push_back({id, destroy});
  return made;
}

void Player::tearDown() {
  // Last made first: state made later may refer to state made before it. A destructor that asks
  // for state already gone gets it made afresh, and that goes too.
  std::lock_guard<std::recursive_mutex> lock(making_);
  while (!made_.empty()) {
    const Made last = made_.back();
    made_.pop_back();
    void* object = slots_[last.id].exchange(nullptr);
    last.destroy(object);
  }
}

}  // namespace runtime
