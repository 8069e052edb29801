// Reading and checking a content library of the size a game ships: how long start-up spends
// on library.json before any art is imported.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "runtime/content/ContentLibrary.h"

namespace {

// A library of `symbols` clips, each with `keys` keyframes of `placements` placements (the
// last symbols are placed by the first ones, so references are resolved too).
std::string writeLibrary(int symbols, int keys, int placements) {
  std::string dir = (std::filesystem::temp_directory_path() / ("bench_content_" + std::to_string(symbols))).string();
  std::filesystem::create_directories(dir);
  std::ofstream out(dir + "/library.json");
  out << "{\n \"document\": \"S0_\",\n \"symbols\": {\n";
  for (int s = 0; s < symbols; ++s) {
    out << "  \"S" << s << "_\": {\"extends\": \"runtime.display::Clip\", \"frames\": [\n";
    for (int k = 0; k < keys; ++k) {
      out << "   {\"duration\": 2, \"label\": \"k" << k << "\", \"placements\": [\n";
      for (int p = 1; p <= placements; ++p) {
        out << "    {\"id\": " << p << ", ";
        if (k == 0) {
          if (s + 1 < symbols && p == 1) out << "\"symbol\": \"S" << s + 1 << "_\", ";
          else out << "\"textField\": {\"text\": \"t\", \"size\": 14}, ";
          out << "\"name\": \"n" << p << "\", ";
        }
        out << "\"x\": " << p * 3 + k << ", \"y\": " << k << ", \"alpha\": 0.5, \"tween\": " << (k + 1 < keys ? "true" : "false")
            << "}" << (p < placements ? "," : "") << "\n";
      }
      out << "   ]}" << (k + 1 < keys ? "," : "") << "\n";
    }
    out << "  ]}" << (s + 1 < symbols ? "," : "") << "\n";
  }
  out << " }\n}\n";
  return dir;
}

void BM_CheckLibrary(benchmark::State& state) {
  std::string dir = writeLibrary(static_cast<int>(state.range(0)), 10, 10);
  auto bytes = std::filesystem::file_size(dir + "/library.json");
  for (auto _ : state) {
    runtime::ContentErrors errors;
    int n = runtime::ContentLibrary::check(dir, nullptr, errors);
    if (!errors.empty()) state.SkipWithError(errors.front().what());
    benchmark::DoNotOptimize(n);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CheckLibrary)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The JSON parse alone, for comparison: what the checks and positions add on top of it.
void BM_ParseJsonOnly(benchmark::State& state) {
  std::string dir = writeLibrary(static_cast<int>(state.range(0)), 10, 10);
  std::ifstream in(dir + "/library.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, true, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJsonOnly)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
