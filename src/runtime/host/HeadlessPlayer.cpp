/*
 * Drives a stage without a window, either for a number of frames or through a script's commands.
 * Input commands reach the stage straight away, while waiting runs whole steps: tick, optional
 * rendering, statistics, then the clock. Time spent on input is gathered and charged to the next
 * step's tick. The script loop and the waits share the tick count and frame limit, so a limit
 * reached inside a wait also ends the script.
 */
#include "runtime/host/HeadlessPlayer.h"

#include <cctype>
#include <chrono>
#include <filesystem>

#include "runtime/host/TreeDump.h"
#include "runtime/platform/Clock.h"

namespace runtime {

HeadlessPlayer::HeadlessPlayer(StagePtr stage) : stage_(std::move(stage)) {}

namespace {
using SteadyClock = std::chrono::steady_clock;
double msSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}
}  // namespace

void HeadlessPlayer::step() {
  const auto started = SteadyClock::now();
  stage_->tick();
  const double tick_ms = input_ms_ + msSince(started);
  input_ms_ = 0;
  double render_ms = 0;
  if (frame_renderer_) {
    const auto render_started = SteadyClock::now();
    frame_renderer_(*stage_);
    render_ms = msSince(render_started);
  }
  stats_.record(tick_ms, render_ms);
  ++ticks_;
  // The clock moves by one nominal frame however long the work took, such as 40 ms at 25 frames
  // per second.
  Clock::advance(1000.0 / stage_->frameRate());
}

bool HeadlessPlayer::waitTicks(long n) {
  for (long i = 0; i < n; ++i) {
    // With a limit of 10, 8 ticks done and n = 5, two steps run and the answer is false.
    if (frame_limit_ && ticks_ >= *frame_limit_) return false;
    step();
  }
  return true;
}

Result<void> HeadlessPlayer::run(const Script* script, std::optional<long> frames) {
  frame_limit_ = frames;
  if (!script) {
    // Without a script or a limit a single frame is played.
    waitTicks(frames.value_or(1));
    return {};
  }
  for (const ScriptCommand& c : script->commands()) {
    // Tested before each command, so once the limit is reached the later ones, even a picture or
    // dump, are left out.
    if (quit_ || (frame_limit_ && ticks_ >= *frame_limit_)) break;
    if (Result<void> done = execute(c); !done) return done;
  }
  return {};
}

DisplayObject* HeadlessPlayer::findVisibleByName(const std::string& name) const {
  return findVisibleByName(*stage_, name);
}

DisplayObject* HeadlessPlayer::findVisibleByName(DisplayObject& root, const std::string& name) {
  std::function<DisplayObject*(DisplayObject&)> search = [&](DisplayObject& node) -> DisplayObject* {
    // A hidden node hides its whole subtree from the search.
    if (!node.visible()) return nullptr;
    if (auto* c = dynamic_cast<DisplayContainer*>(&node)) {
      const auto& kids = c->children();
      // Children are searched last to first and before their parent, so among nodes of the same
      // name a later sibling wins over an earlier one and a descendant over its ancestor.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (DisplayObject* found = search(**it)) return found;
      }
    }
    return node.name() == name ? &node : nullptr;
  };
  return search(root);
}

void HeadlessPlayer::keyForCharacter(char c, uint32_t& key_code, uint32_t& char_code, bool& shift) {
  // The character functions need a non-negative value, which a plain char need not hold.
  unsigned char u = static_cast<unsigned char>(c);
  char_code = u;
  shift = std::isupper(u) != 0;
  // 'a' gives key 65, character 97 and no shift; 'A' gives 65, 65 and shift.
  key_code = std::isalpha(u) ? static_cast<uint32_t>(std::toupper(u)) : u;
}

void HeadlessPlayer::clickAt(double x, double y) {
  // The pointer moves first so that press and release happen at the new point.
  stage_->pointerMove(x, y);
  stage_->pointerDown();
  stage_->pointerUp();
}

Result<void> HeadlessPlayer::makeParentFolder(const std::string& file) {
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (parent.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (ec) return Failure{"cannot make the folder '" + parent.string() + "' for '" + file + "': " + ec.message()};
  return {};
}

Result<void> HeadlessPlayer::execute(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  // Waiting measures its own ticks, so timing it here as well would charge them twice.
  const bool input = c.kind != Kind::Wait && c.kind != Kind::Shot && c.kind != Kind::Dump && c.kind != Kind::Quit;
  if (!input) return executeCommand(c);
  // Input is handled between ticks, as a window handles its events: it counts to the next frame.
  const auto started = SteadyClock::now();
  Result<void> done = executeCommand(c);
  input_ms_ += msSince(started);
  return done;
}

Result<void> HeadlessPlayer::executeCommand(const ScriptCommand& c) {
  auto where = [&] { return "script line " + std::to_string(c.line) + ": "; };
  switch (c.kind) {
    case ScriptCommand::Kind::Wait: waitTicks(c.count); break;
    case ScriptCommand::Kind::Move: stage_->pointerMove(c.x, c.y); break;
    case ScriptCommand::Kind::Down: stage_->pointerDown(); break;
    case ScriptCommand::Kind::Up: stage_->pointerUp(); break;
    case ScriptCommand::Kind::Leave: stage_->pointerLeave(); break;
    case ScriptCommand::Kind::ClickAt: clickAt(c.x, c.y); break;
    case ScriptCommand::Kind::ClickName: {
      DisplayObject* node = findVisibleByName(c.text);
      if (!node) return Failure{where() + "no visible node named '" + c.text + "'"};
      // Bounds are asked for relative to the stage because clickAt takes stage coordinates; x 100
      // and width 40 give a click at 120.
      Rectangle r = node->getBounds(stage_.get());
      clickAt(r.x + r.width / 2, r.y + r.height / 2);
      break;
    }
    case ScriptCommand::Kind::Key: {
      auto code = static_cast<uint32_t>(c.count);
      stage_->keyDown(code, c.charCode, false);
      stage_->keyUp(code, c.charCode, false);
      break;
    }
    case ScriptCommand::Kind::Type:
      for (char ch : c.text) {
        uint32_t key = 0, chr = 0;
        bool shift = false;
        keyForCharacter(ch, key, chr, shift);
        stage_->keyDown(key, chr, shift);
        stage_->keyUp(key, chr, shift);
      }
      break;
    case ScriptCommand::Kind::Shot: {
      if (!shot_writer_) return Failure{where() + "no renderer is available for 'shot'"};
      Result<void> written = makeParentFolder(c.text);
      if (written) written = shot_writer_(*stage_, c.text);
      if (!written) return Failure{where() + written.reason()};
      break;
    }
    case ScriptCommand::Kind::Dump: {
      Result<void> written = makeParentFolder(c.text);
      if (written) written = TreeDump::write(*stage_, c.text);
      if (!written) return Failure{where() + written.reason()};
      break;
    }
    case ScriptCommand::Kind::Quit: quit_ = true; break;
  }
  return {};
}

}  // namespace runtime
