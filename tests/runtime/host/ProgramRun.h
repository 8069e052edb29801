#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

// What a run of the program (or any shell command) printed, standard error included, and its
// exit status (-1 when it did not exit normally).
struct ProgramRun {
  int status = 0;
  std::string output;
};

inline ProgramRun runCommand(const std::string& command) {
  ProgramRun r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) r.output += buf;
  int raw = p ? pclose(p) : -1;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The game program with these arguments.
inline ProgramRun runProgram(const std::string& args) { return runCommand(std::string(DRESSUP_BINARY) + " " + args); }

}  // namespace test_support
