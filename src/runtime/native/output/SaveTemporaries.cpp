/*
 * Keeps a fixed table of temporary files in progress, so that a signal which would end the process
 * can remove them first. track() and untrack() change the table under slots_mutex, while
 * removeInFlight() reads it through the atomic flags alone. removeStale() does not use the table:
 * it goes by name and age, and so finds what an earlier run left behind.
 */
#include "runtime/native/output/SaveTemporaries.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace runtime::native::output {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSlots = 16;
constexpr std::size_t kLongestPath = 4096;

// Read by the signal handler: a slot's path is complete before it is marked in use.
std::array<std::atomic<bool>, kSlots> in_use{};
// Fixed arrays, because a signal handler must not allocate memory or wait for a mutex.
char paths[kSlots][kLongestPath];
std::mutex slots_mutex;

struct sigaction previous_term {}, previous_int {};

void removeInFlight(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = signal == SIGTERM ? previous_term : previous_int;
  // Another handler (the window's: it ends the run in order, and the save finishes) keeps its
  // way; where the signal would end the process, the temporaries go first.
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  // sa_handler may share storage with sa_sigaction, so it is read only once SA_SIGINFO is ruled
  // out.
  if (previous.sa_handler == SIG_IGN) return;
  if (previous.sa_handler != SIG_DFL) {
    previous.sa_handler(signal);
    return;
  }
  // The signal raised again at the end stays blocked until this handler returns, then ends the
  // process by its default action.
  for (std::size_t i = 0; i < kSlots; ++i)
    if (in_use[i].load(std::memory_order_acquire)) ::unlink(paths[i]);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void installOnce() {
  static std::once_flag once;
  // A second installation would store removeInFlight as its own previous handler, and it would
  // then call itself without end.
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = removeInFlight;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(SIGTERM, &action, &previous_term);
    ::sigaction(SIGINT, &action, &previous_int);
  });
}

bool isOurs(const std::string& name) {
  const std::size_t prefix = std::strlen(SaveTemporaries::kPrefix);
  // The 6 matches the X's in pattern(); longer names with the same prefix are left alone.
  return name.size() == prefix + 6 && name.compare(0, prefix, SaveTemporaries::kPrefix) == 0;
}

}  // namespace

std::string SaveTemporaries::pattern(const std::string& folder) { return folder + "/" + kPrefix + "XXXXXX"; }

int SaveTemporaries::track(const std::string& path) {
  // The ending zero needs a place too, so 4095 characters is the longest path that fits.
  if (path.size() >= kLongestPath) return -1;
  installOnce();
  std::lock_guard lock(slots_mutex);
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (in_use[i].load(std::memory_order_relaxed)) continue;
    std::memcpy(paths[i], path.c_str(), path.size() + 1);
    in_use[i].store(true, std::memory_order_release);
    return static_cast<int>(i);
  }
  // With all 16 slots taken, the file is simply unknown to the signal handler.
  return -1;
}

void SaveTemporaries::untrack(int slot) {
  if (slot < 0 || slot >= static_cast<int>(kSlots)) return;
  std::lock_guard lock(slots_mutex);
  in_use[static_cast<std::size_t>(slot)].store(false, std::memory_order_release);
}

int SaveTemporaries::removeStale(const std::string& folder) {
  std::error_code ec;
  int removed = 0;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!isOurs(it->path().filename().string())) continue;
    std::error_code entry_ec;
    if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
    auto changed = it->last_write_time(entry_ec);
    // A younger file may belong to a save still running, perhaps in another process.
    if (entry_ec || now - changed < kStaleAfter) continue;
    if (fs::remove(it->path(), entry_ec)) ++removed;
  }
  return removed;
}

}  // namespace runtime::native::output
