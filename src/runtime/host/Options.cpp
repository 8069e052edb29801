/*
 * Turns the command line into an Options value or a message naming the first word that cannot be
 * followed. parse() goes through the words once from left to right, and an option with a value
 * consumes the word after it. Each option is judged on its own; whether a combination makes sense
 * is not checked here. The option list is kept by hand in three places, usage(), helpText() and
 * parse(), which have to be changed together.
 */
#include "runtime/host/Options.h"

#include <cstdlib>

namespace runtime {

namespace {
// True only when the number reaches to the end of the text: "12" passes, while "12x" and "abc"
// stop early at a letter. `out` is written even when the answer is false, so callers must look at
// the result first.
bool parseWhole(const std::string& s, long long& out) {
  // strtoll reads an empty text as 0 and ends at its terminator, which would pass the test below.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return *end == '\0';
}
}  // namespace

// One option may be spread over the joined literals, so the space at the end of a piece is part of
// the text.
std::string Options::usage() {
  return "usage: dressup [--content DIR] [--headless] [--frames N] [--script FILE] [--seed N] [--save-dir DIR] "
         "[--url-log FILE] [--browser CMD] [--host-url URL] [--set KEY=VALUE]... [--fullscreen] "
         "[--simulate-banner] [--frame-stats] [--quit-after SECONDS] [--check-content DIR] [--storm [--storm-report N]] [--watch] [--help]";
}

// Starts with the usage line, so an option's short form is written once and only its explanation
// is added here. The defaults quoted in the text are plain words, not read from the code that
// applies them, so they need changing along with it.
std::string Options::helpText() {
  return usage() + "\n"
         "\n"
         "Plays the game: in a window when a display is there, otherwise headless (no window, virtual clock,\n"
         "one frame per tick).\n"
         "\n"
         "dressup new DIR [--template NAME] writes a new game's content folder DIR from a template\n"
         "(dressup: a dress-up game, the default; simple: the tutorial's game); its README says what to change.\n"
         "\n"
         "Options:\n"
         "  --content DIR        the content library to play (a folder with library.json); default: the\n"
         "                       game's own content, found next to the program\n"
         "  --check-content DIR  check a library without playing it: every fault of the files, then the\n"
         "                       document is started headless for a few frames to find design errors;\n"
         "                       exit 1 when anything is wrong\n"
         "  --headless           no window, even when a display is there\n"
         "  --frames N           headless: stop after N frames\n"
         "  --script FILE        headless: play a script (verbs below)\n"
         "  --seed N             seed the random numbers, so a run can be repeated\n"
         "  --save-dir DIR       save pictures into DIR instead of asking\n"
         "  --url-log FILE       headless: write the addresses the game opens to FILE (unless --browser\n"
         "                       opens them)\n"
         "  --browser CMD        open addresses with CMD (words split at spaces, the address is added);\n"
         "                       headless runs too, so that a failing browser can be played\n"
         "  --host-url URL       the address the game believes it was loaded from\n"
         "  --set KEY=VALUE      replace one setting of the library's settings.json for this run (the\n"
         "                       runtime's HEADLESS_NETWORK, WINDOW_TITLE, FONT_VAG_ROUNDED need no entry)\n"
         "  --fullscreen         start the window in full screen (F11 or Alt+Enter switches)\n"
         "  --simulate-banner    show a stand-in for the portal's advert banner\n"
         "  --frame-stats        print frame figures (tick and render costs) at the end; headless runs\n"
         "                       then render every frame\n"
         "  --quit-after SECONDS windowed: close the window after SECONDS\n"
         "  --storm              headless soak: a random storm of input (seeded by --seed) before each of\n"
         "                       --frames frames (default 1000000), every frame rendered; prints resident\n"
         "                       memory and warnings every --storm-report frames (default 10000)\n"
         "  --watch              windowed: reload the content whenever a file of its folder changes and go\n"
         "                       back to the screen on show; a content fault is shown on the stage while\n"
         "                       the game plays on\n"
         "  --help               print this help\n"
         "\n"
         "Script verbs (one per line, '#' starts a comment):\n"
         "  wait N               play N frames\n"
         "  move X Y             move the pointer to stage position X Y\n"
         "  down | up            press | release the pointer button\n"
         "  leave                the pointer leaves the stage (a finger lifted from a touch screen)\n"
         "  click X Y            move there, press and release\n"
         "  click NAME           click the middle of the front-most visible node of that instance name\n"
         "  key KEY              press and release a key: a key code in digits (13) or a name (ENTER, SPACE,\n"
         "                       ESCAPE, TAB, BACKSPACE, DELETE, LEFT, RIGHT, UP, DOWN, SHIFT, A-Z)\n"
         "  type TEXT            type the text, one key per character\n"
         "  shot FILE            write a PNG picture of the stage (folders are created)\n"
         "  dump FILE            write the display tree as JSON (folders are created)\n"
         "  quit                 end the run\n"
         "\n"
         "Exit status: 0 when all went well, 1 for faulty content or a failed script, 2 for a command line\n"
         "that cannot be followed.\n";
}

Result<Options> Options::parse(int argc, const char* const* argv) {
  // Options that are not given keep the defaults of the Options type.
  Options o;
  std::string error;
  // Starts at 1 because argv[0] is the program.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Fetches the value of the current option and moves `i` on, so the loop does not read that
    // word as an option of its own. The next word is taken whatever it looks like: in `--content
    // --headless` the folder is "--headless". At the end of the line it fills `error` and answers
    // false, and each caller turns that into a Failure.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    // Help is only noted here and parsing goes on, so a later unknown option still fails.
    if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--headless") o.headless = true;
    else if (arg == "--fullscreen") o.fullscreen = true;
    else if (arg == "--simulate-banner") o.simulate_banner = true;
    else if (arg == "--frame-stats") o.frame_stats = true;
    else if (arg == "--storm") o.storm = true;
    else if (arg == "--watch") o.watch = true;
    else if (arg == "--quit-after") {
      if (!value(v)) return Failure{error};
      char* end = nullptr;
      double secs = std::strtod(v.c_str(), &end);
      // Three refusals in one: no number at all, something left after it, and zero or less. "1.5"
      // is accepted, "5s" and "0" are not.
      if (end == v.c_str() || *end || secs <= 0) {
        return Failure{"option --quit-after needs a number of seconds, not '" + v + "'"};
      }
      o.quit_after_seconds = secs;
    }
    else if (arg == "--content") { if (!value(o.content_dir)) return Failure{error}; }
    else if (arg == "--script") { if (!value(o.script_file)) return Failure{error}; }
    else if (arg == "--save-dir") { if (!value(o.save_dir)) return Failure{error}; }
    else if (arg == "--url-log") { if (!value(o.url_log)) return Failure{error}; }
    else if (arg == "--browser") { if (!value(o.browser)) return Failure{error}; }
    else if (arg == "--host-url") { if (!value(o.host_url)) return Failure{error}; }
    else if (arg == "--check-content") { if (!value(o.check_content_dir)) return Failure{error}; }
    else if (arg == "--frames" || arg == "--seed" || arg == "--storm-report") {
      if (!value(v)) return Failure{error};
      long long n = 0;
      // The sign needs its own test because parseWhole accepts "-5".
      if (!parseWhole(v, n) || n < 0) {
        return Failure{"option " + arg + " needs a whole number, not '" + v + "'"};
      }
      if (arg == "--frames") o.frames = static_cast<long>(n);
      else if (arg == "--storm-report") o.storm_report = static_cast<long>(n);
      else o.seed = static_cast<unsigned long long>(n);
    } else if (arg == "--set") {
      if (!value(v)) return Failure{error};
      // Splits at the first '=', so the value may contain more of them: "A=b=c" gives the key "A"
      // and the value "b=c". "A=" sets an empty value, while "=x" is refused for want of a key.
      auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        return Failure{"option --set needs KEY=VALUE, not '" + v + "'"};
      }
      // Unlike the other options, repeats add up, in the order given; the same key twice leaves
      // two entries.
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else {
      // Bare words end up here as well, so `new` has to be dealt with before parse() is called.
      return Failure{"unknown option '" + arg + "'"};
    }
  }
  return o;
}

}  // namespace runtime
