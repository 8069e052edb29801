/*
 * Folds a folder tree into one 64-bit hash and reports a change when a fresh hash differs from the
 * stored one.
 */
#include "runtime/host/ContentWatch.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace runtime {

// The signature comes last because it walks dir_, which must already be set; members initialise in
// declaration order.
ContentWatch::ContentWatch(std::string dir, std::chrono::milliseconds period)
    : dir_(std::move(dir)), period_(period), last_look_(std::chrono::steady_clock::now()), signature_(signature()) {}

uint64_t ContentWatch::signature() const {
  uint64_t sig = 1469598103934665603ull;
  auto mix = [&sig](uint64_t v) { sig = (sig ^ v) * 1099511628211ull; };
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // A separate error code keeps a file that cannot be examined from ending the walk.
    std::error_code file_ec;
    if (!it->is_regular_file(file_ec)) continue;
    mix(std::hash<std::string>{}(it->path().string()));
    mix(static_cast<uint64_t>(it->file_size(file_ec)));
    mix(static_cast<uint64_t>(it->last_write_time(file_ec).time_since_epoch().count()));
  }
  return sig;
}

bool ContentWatch::changed() {
  if (std::chrono::steady_clock::now() - last_look_ < period_) return false;
  return changedNow();
}

bool ContentWatch::changedNow() {
  // A forced look restarts the period too.
  last_look_ = std::chrono::steady_clock::now();
  uint64_t now = signature();
  if (now == signature_) return false;
  signature_ = now;
  return true;
}

}  // namespace runtime
