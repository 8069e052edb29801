#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Result.h"

namespace runtime {

// The program's command line.
struct Options {
  std::string content_dir;
  bool headless = false;
  std::optional<long> frames;
  std::string script_file;
  std::optional<unsigned long long> seed;
  std::string save_dir;
  std::string url_log;
  std::string browser;
  std::string host_url;
  std::vector<std::pair<std::string, std::string>> settings;
  bool fullscreen = false;
  std::string check_content_dir;
  bool simulate_banner = false;
  // Print one line of frame costs at the end (a headless run then renders every frame as the
  // window does); windowed runs end after `quit_after_seconds`.
  bool frame_stats = false;
  std::optional<double> quit_after_seconds;
  // A soak run: headless, every frame rendered, a random storm of input (seeded by `seed`)
  // before each of `frames` frames, with a line on memory and warnings every `storm_report` frames.
  bool storm = false;
  long storm_report = 10000;
  // Windowed: reload the content when its folder changes (LiveReload).
  bool watch = false;
  // --help: print helpText() and do nothing else.
  bool help = false;

  // Parses argv; on a bad option returns nullopt and sets `error` to a one-line message.
  static Result<Options> parse(int argc, const char* const* argv);
  // The one-line synopsis (printed after a bad option).
  static std::string usage();
  // Every option and script verb explained (--help).
  static std::string helpText();
};

}  // namespace runtime
