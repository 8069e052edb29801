#include "runtime/content/ArrivingContent.h"

#include <map>
#include <utility>

namespace runtime {

namespace {
// Each arriving path with the calls waiting for it.
std::map<std::string, std::vector<ArrivingContent::Arrival>>& arriving() {
  static std::map<std::string, std::vector<ArrivingContent::Arrival>> files;
  return files;
}
}  // namespace

void ArrivingContent::expect(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) arriving()[path];
}

bool ArrivingContent::isArriving(const std::string& path) { return arriving().count(path) != 0; }

void ArrivingContent::whenArrived(const std::string& path, Arrival then) {
  auto it = arriving().find(path);
  if (it == arriving().end()) {
    then();
    return;
  }
  it->second.push_back(std::move(then));
}

void ArrivingContent::arrived(const std::string& path) {
  auto it = arriving().find(path);
  if (it == arriving().end()) return;
  // Taken out first: a call may itself ask about this file (it has arrived by then).
  std::vector<Arrival> waiting = std::move(it->second);
  arriving().erase(it);
  for (Arrival& then : waiting) then();
}

void ArrivingContent::reset() { arriving().clear(); }

}  // namespace runtime
