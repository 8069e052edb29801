/*
 * Records a request to end the program, then lets the handler take it or, without one, exits the
 * process.
 */
#include "runtime/platform/ProgramExit.h"

#include <cstdio>
#include <cstdlib>
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct ExitState {
  std::function<void(int)> handler;
  bool requested = false;
  int status = 0;
};
ExitState& state() {
  return Player::current().attached<ExitState>();
}
}  // namespace

void ProgramExit::request(int status) {
  ExitState& s = state();
  // Stored before the handler runs, so the handler can already read requested() and status().
  s.requested = true;
  s.status = status;
  if (s.handler) {
    s.handler(status);
    return;
  }
  std::fflush(stdout);
  std::exit(status);
}

void ProgramExit::setHandler(std::function<void(int)> handler) { state().handler = std::move(handler); }
bool ProgramExit::requested() { return state().requested; }
int ProgramExit::status() { return state().status; }
// The handler stays installed; only the recorded request is forgotten.
void ProgramExit::reset() {
  state().requested = false;
  state().status = 0;
}

}  // namespace runtime
