/*
 * Tracks which files are still awaited and the calls that wait for them. A path enters through
 * expect, collects calls through whenArrived and leaves through arrived, which runs them; missing
 * notes a reason and then leaves the same way. Every lookup goes through the normal form of the
 * path, and the state hangs on the current Player.
 */
#include "runtime/content/ArrivingContent.h"

#include <filesystem>
#include <map>
#include <utility>
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct Arrivals {
  // Each arriving path with the calls waiting for it.
  std::map<std::string, std::vector<ArrivingContent::Arrival>> waiting;
  // Expected files that never came, with the reason.
  std::map<std::string, std::string> missing;
};
Arrivals& arrivals() { return Player::current().attached<Arrivals>(); }

std::map<std::string, std::vector<ArrivingContent::Arrival>>& arriving() { return arrivals().waiting; }

std::map<std::string, std::string>& missingFiles() { return arrivals().missing; }

// Works on the text alone, so the file need not exist: "art/x/../a.svg" becomes "art/a.svg".
std::string normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().generic_string(); }
}  // namespace

void ArrivingContent::expect(const std::vector<std::string>& paths) {
  // Indexing adds an empty list for a new path and leaves the waiting calls of one already
  // expected.
  for (const std::string& path : paths) arriving()[normal(path)];
}

bool ArrivingContent::isArriving(const std::string& path) { return arriving().count(normal(path)) != 0; }

void ArrivingContent::whenArrived(const std::string& path, Arrival then) {
  auto it = arriving().find(normal(path));
  // A path that has arrived, is known missing or was not expected runs its call before this
  // returns.
  if (it == arriving().end()) {
    then();
    return;
  }
  it->second.push_back(std::move(then));
}

void ArrivingContent::arrived(const std::string& path) {
  auto it = arriving().find(normal(path));
  if (it == arriving().end()) return;
  // Taken out first: a call may itself ask about this file (it has arrived by then).
  std::vector<Arrival> waiting = std::move(it->second);
  arriving().erase(it);
  for (Arrival& then : waiting) then();
}

void ArrivingContent::missing(const std::string& path, const std::string& reason) {
  if (!isArriving(path)) return;
  // Noted before the calls run, since they ask whyMissing. An empty reason is replaced because ""
  // there means the file is not missing.
  missingFiles()[normal(path)] = reason.empty() ? "it could not be fetched" : reason;
  arrived(path);
}

std::string ArrivingContent::whyMissing(const std::string& path) {
  auto it = missingFiles().find(normal(path));
  return it == missingFiles().end() ? std::string() : it->second;
}

void ArrivingContent::reset() {
  // Calls still waiting are dropped without being run.
  arriving().clear();
  missingFiles().clear();
}

}  // namespace runtime
