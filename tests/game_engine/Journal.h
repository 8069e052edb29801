#pragma once

#include <string>
#include <vector>

namespace game_engine_tests {

// An ordered record of what happened, shared by the objects under test.
struct Journal {
  std::vector<std::string> lines;
  void note(const std::string& s) { lines.push_back(s); }
  void clear() { lines.clear(); }
};

}  // namespace game_engine_tests
