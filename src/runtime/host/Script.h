#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Result.h"

namespace runtime {

// A headless driving script: one command per line, '#' starts a comment.
//   wait N | move X Y | down | up | leave | click X Y | click NAME | key CODE-OR-NAME | type TEXT |
//   shot FILE | dump FILE | quit
struct ScriptCommand {
  enum class Kind { Wait, Move, Down, Up, Leave, ClickAt, ClickName, Key, Type, Shot, Dump, Quit };
  Kind kind = Kind::Quit;
  double x = 0, y = 0;
  long count = 0;  // frames to wait; the key code of a key
  uint32_t charCode = 0;
  std::string text;
  int line = 0;
};

class Script {
 public:
  // Parses a script; an unknown or malformed line fails with a message naming it.
  static Result<Script> parse(const std::string& source, const std::string& file_name);
  static Result<Script> load(const std::string& path);
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace runtime
