#include "runtime/host/Options.h"

#include <cstdlib>

namespace runtime {

namespace {
bool parseWhole(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return *end == '\0';
}
}  // namespace

std::string Options::usage() {
  return "usage: dressup [--content DIR] [--headless] [--frames N] [--script FILE] [--seed N] [--save-dir DIR] "
         "[--url-log FILE] [--browser CMD] [--host-url URL] [--set KEY=VALUE]... [--fullscreen] "
         "[--simulate-banner] [--frame-stats] [--quit-after SECONDS] [--check-content DIR] "
         "[--storm [--storm-report N]]";
}

std::optional<Options> Options::parse(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") o.headless = true;
    else if (arg == "--fullscreen") o.fullscreen = true;
    else if (arg == "--simulate-banner") o.simulate_banner = true;
    else if (arg == "--frame-stats") o.frame_stats = true;
    else if (arg == "--storm") o.storm = true;
    else if (arg == "--quit-after") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      double secs = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end || secs <= 0) {
        error = "option --quit-after needs a number of seconds, not '" + v + "'";
        return std::nullopt;
      }
      o.quit_after_seconds = secs;
    }
    else if (arg == "--content") { if (!value(o.content_dir)) return std::nullopt; }
    else if (arg == "--script") { if (!value(o.script_file)) return std::nullopt; }
    else if (arg == "--save-dir") { if (!value(o.save_dir)) return std::nullopt; }
    else if (arg == "--url-log") { if (!value(o.url_log)) return std::nullopt; }
    else if (arg == "--browser") { if (!value(o.browser)) return std::nullopt; }
    else if (arg == "--host-url") { if (!value(o.host_url)) return std::nullopt; }
    else if (arg == "--check-content") { if (!value(o.check_content_dir)) return std::nullopt; }
    else if (arg == "--frames" || arg == "--seed" || arg == "--storm-report") {
      if (!value(v)) return std::nullopt;
      long long n = 0;
      if (!parseWhole(v, n) || n < 0) {
        error = "option " + arg + " needs a whole number, not '" + v + "'";
        return std::nullopt;
      }
      if (arg == "--frames") o.frames = static_cast<long>(n);
      else if (arg == "--storm-report") o.storm_report = static_cast<long>(n);
      else o.seed = static_cast<unsigned long long>(n);
    } else if (arg == "--set") {
      if (!value(v)) return std::nullopt;
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "option --set needs KEY=VALUE, not '" + v + "'";
        return std::nullopt;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace runtime
