// The real game through the real frame loop: the content of content/ loaded as the program
// loads it, driven by script lines as the headless player runs them, every frame ticked and then
// rendered as the window renders it (scale 1). Each case reports the mean and the worst frame
// (tick + render) it timed. Run: taskset -c 3,4 ./build/bench/bench_game
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/host/HeadlessPlayer.h"
#include "runtime/host/Program.h"
#include "runtime/host/Script.h"
#include "runtime/native/host/NativeBackend.h"
#include "runtime/platform/Console.h"
#include "runtime/services/Services.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The demo route's steps, as content/demo.script takes them.
const char* const kToTitle = "wait 120\nclick play_button\nwait 45\n";
const char* const kToStory = "click next_button\nwait 96\nclick key_m\nclick key_i\nclick key_a\nwait 3\n";
const char* const kIntoDressup = "click next_button\n";
const char* const kToEnd = "wait 95\nclick item_3_1\nwait 10\nclick next_button\nwait 95\n";

class Game {
 public:
  Game() : save_dir_(fs::temp_directory_path() / ("dressup-bench-game-" + std::to_string(::getpid()))) {
    fs::remove_all(save_dir_);
    const std::string content = std::string(PROJECT_ROOT_DIR) + "/content";
    const std::string save_dir = save_dir_.string();
    const char* argv[] = {"dressup", "--content", content.c_str(), "--headless", "--seed", "7", "--save-dir", save_dir.c_str()};
    auto options = runtime::Options::parse(8, argv);
    program_ = std::make_unique<runtime::Program>(std::move(*options));
    backend_ = std::make_shared<runtime::native::NativeBackend>();
    program_->setBackend(backend_);
    runtime::Console::setSink([](const std::string&) {});
    stage_ = program_->startHeadless();
    if (!stage_) return;
    player_ = std::make_unique<runtime::HeadlessPlayer>(stage_);
    player_->setFrameRenderer([this](runtime::Stage& s) { backend_->renderFrame(s); });
  }
  ~Game() {
    runtime::services::Services::current().settle(std::chrono::seconds(5));
    runtime::Console::setSink(nullptr);
    fs::remove_all(save_dir_);
  }

  bool ready() const { return stage_ != nullptr; }
  // Runs script lines; false (with the reason in `error`) when one fails.
  bool play(const std::string& lines, std::string& error) {
    auto script = runtime::Script::parse(lines, "bench");
    if (!script) {
      error = script.reason();
      return false;
    }
    for (const auto& command : script->commands())
      if (runtime::Result<void> done = player_->execute(command); !done) {
        error = done.reason();
        return false;
      }
    return true;
  }
  // One frame: tick, then render. Answers its milliseconds.
  double frame() {
    const auto start = Clock::now();
    player_->step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  runtime::Stage& stage() { return *stage_; }
  runtime::HeadlessPlayer& player() { return *player_; }
  std::size_t savedPictures() const {
    std::size_t n = 0;
    if (fs::exists(save_dir_))
      for (const auto& entry : fs::directory_iterator(save_dir_)) n += entry.path().extension() == ".jpg";
    return n;
  }

 private:
  fs::path save_dir_;
  std::shared_ptr<runtime::native::NativeBackend> backend_;
  std::unique_ptr<runtime::Program> program_;
  runtime::StagePtr stage_;
  std::unique_ptr<runtime::HeadlessPlayer> player_;
};

// The worst and the mean of what a case timed, as counters.
struct FrameTimes {
  double worst = 0, total = 0;
  long frames = 0;
  void add(double ms) {
    worst = std::max(worst, ms);
    total += ms;
    ++frames;
  }
  void report(benchmark::State& state, const char* prefix = "frame") const {
    state.counters[std::string(prefix) + "_worst_ms"] = worst;
    state.counters[std::string(prefix) + "_mean_ms"] = frames ? total / double(frames) : 0;
  }
};

bool reach(benchmark::State& state, Game& game, const std::string& lines) {
  std::string error;
  if (!game.ready()) state.SkipWithError("the content does not start");
  else if (!game.play(lines, error)) state.SkipWithError(error.c_str());
  else return true;
  return false;
}

// The dress-up at rest with the pointer moving over it: the trail, its particles and the
// glow of what it passes follow every frame.
void BM_DressupSteady(benchmark::State& state) {
  Game game;
  if (!reach(state, game, std::string(kToTitle) + kToStory + kIntoDressup + "wait 120\n")) return;
  FrameTimes times;
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    game.stage().pointerMove(512 + 300 * std::cos(tick * 0.05), 384 + 200 * std::sin(tick * 0.07));
    times.add(game.frame());
  }
  times.report(state);
}
BENCHMARK(BM_DressupSteady)->Name("DressupSteady")->Iterations(300)->Unit(benchmark::kMillisecond);

// The dress-up with the pointer resting: what a still screen costs (its sparkle still moves).
void BM_DressupStill(benchmark::State& state) {
  Game game;
  if (!reach(state, game, std::string(kToTitle) + kToStory + kIntoDressup + "wait 120\nmove 900 700\nwait 30\n")) return;
  FrameTimes times;
  for (auto _ : state) times.add(game.frame());
  times.report(state);
}
BENCHMARK(BM_DressupStill)->Name("DressupStill")->Iterations(300)->Unit(benchmark::kMillisecond);

// The cover transition from the story into the dress-up: one iteration is the whole transition,
// from the click to the dress-up at rest (95 frames). `screen_first_frame_ms` is the frame in
// which the dress-up's buttons first show, under the cover.
void BM_CoverIntoDressup(benchmark::State& state) {
  FrameTimes times, first;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    const bool ok = reach(state, *game, std::string(kToTitle) + kToStory);
    state.ResumeTiming();
    if (!ok) return;
    std::string error;
    game->play(kIntoDressup, error);
    bool shown = false;
    for (int i = 0; i < 95; ++i) {
      const double ms = game->frame();
      times.add(ms);
      if (shown || !game->player().findVisibleByName("item_3_1")) continue;
      shown = true;
      first.add(ms);
    }
    if (!shown) state.SkipWithError("the dress-up never showed");
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  times.report(state);
  state.counters["screen_first_frame_ms"] = first.worst;
}
BENCHMARK(BM_CoverIntoDressup)->Name("CoverIntoDressup")->Iterations(3)->Unit(benchmark::kMillisecond);

// A page turn of the dress-up's item buttons: the press and the frames until it has settled.
void BM_PageTurn(benchmark::State& state) {
  Game game;
  if (!reach(state, game, std::string(kToTitle) + kToStory + kIntoDressup + "wait 120\n")) return;
  FrameTimes times;
  int turn = 0;
  for (auto _ : state) {
    std::string error;
    const std::string button = (turn++ % 2) ? "prevMove" : "nextMove";
    const std::string press = game.player().findVisibleByName(button) ? "click " + button : "click cat_" + std::to_string(1 + turn % 5);
    if (!game.play(press + "\n", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int i = 0; i < 25; ++i) times.add(game.frame());
  }
  times.report(state);
}
BENCHMARK(BM_PageTurn)->Name("PageTurn")->Iterations(20)->Unit(benchmark::kMillisecond);

// The end screen's save: the press (drawing the picture and handing it to the writer, which
// encodes and writes it on its own thread) and the frame after it. Pin it to two cores, one for
// the frame thread and one for the writer.
void BM_EndScreenSave(benchmark::State& state) {
  Game game;
  if (!reach(state, game, std::string(kToTitle) + kToStory + kIntoDressup + kToEnd)) return;
  FrameTimes press, after;
  for (auto _ : state) {
    std::string error;
    const auto start = Clock::now();
    if (!game.play("click save_button\n", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    press.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    after.add(game.frame());
    // One save at a time, as a player makes them: the writing of this one ends, and its flash
    // (during which a press is taken for a double tap and ignored) is over, before the next.
    state.PauseTiming();
    runtime::services::Services::current().settle(std::chrono::seconds(5));
    if (!game.play("wait 30\n", error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
  }
  press.report(state, "press");
  after.report(state, "next_frame");
  runtime::services::Services::current().settle(std::chrono::seconds(5));
  state.counters["pictures"] = static_cast<double>(game.savedPictures());
  if (game.savedPictures() != static_cast<size_t>(state.iterations()))
    state.SkipWithError("a press did not save a picture: the figures would time ignored presses");
}
BENCHMARK(BM_EndScreenSave)->Name("EndScreenSave")->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
