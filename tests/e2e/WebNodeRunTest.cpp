#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kRoot = PROJECT_ROOT_DIR;

struct ProgramRun {
  int status = -1;
  std::vector<std::string> lines;
};

// Console lines of a run, less the one the programs see differently: where the library was read from.
ProgramRun runIn(const fs::path& dir, const std::string& command) {
  ProgramRun run;
  FILE* p = popen(("cd '" + dir.string() + "' && " + command + " 2>&1").c_str(), "r");
  if (!p) return run;
  std::string text;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) text.append(buffer, n);
  run.status = pclose(p);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find("Host URL:") != std::string::npos) continue;
    run.lines.push_back(line);
  }
  return run;
}

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The demo route up to the saving of the picture, without its screenshots: a headless browser
// run has no renderer (pictures come from the page's canvas).
void writeRouteWithoutPictures(const fs::path& dir) {
  fs::create_directories(dir / "out");
  std::ifstream demo(kRoot + "/content/demo.script");
  std::ofstream route(dir / "route.script");
  for (std::string line; std::getline(demo, line) && line.rfind("click save_button", 0) != 0;)
    if (line.rfind("shot ", 0) != 0) route << line << "\n";
  route << "quit\n";
}

// The browser build (./dev web) under node plays the demo route exactly as the desktop program
// does, display tree for display tree: what differs only in the WebAssembly build (its standard
// library, number reading, the packed content) shows up here.
TEST(WebNodeRunTest, TheBrowserBuildPlaysTheDemoRouteAsTheDesktopProgramDoes) {
  const std::string program = kRoot + "/build/web/dressup.js";
  if (!fs::exists(program) || std::system("node --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no browser build (./dev web) or no node";
  const fs::path base = fs::path(testing::TempDir()) / ("web_node_run_" + std::to_string(getpid()));
  const fs::path web = base / "web", native = base / "native";
  for (const fs::path& dir : {web, native}) writeRouteWithoutPictures(dir);
  const std::string options = " --headless --seed 7 --script route.script --url-log out/urls.log";

  ProgramRun webRun = runIn(web, "node '" + kRoot + "/src/runtime/web/node/run.js' '" + program + "' --work . " + options);
  ProgramRun nativeRun = runIn(native, "'" + std::string(DRESSUP_BINARY) + "' --content '" + kRoot + "/content'" + options +
                                           " --save-dir out");
  ASSERT_EQ(nativeRun.status, 0) << testing::PrintToString(nativeRun.lines);
  EXPECT_EQ(webRun.status, 0);
  EXPECT_EQ(webRun.lines, nativeRun.lines);
  int dumps = 0;
  for (const auto& entry : fs::directory_iterator(native / "out")) {
    if (entry.path().extension() != ".json") continue;
    ++dumps;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(read(web / "out" / entry.path().filename()), read(entry.path()));
  }
  EXPECT_GT(dumps, 5);
  fs::remove_all(base);
}

}  // namespace
