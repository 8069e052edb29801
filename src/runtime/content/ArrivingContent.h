#pragma once

#include <functional>
#include <string>
#include <vector>

namespace runtime {

// Content files that are still on their way when the document starts: a page starts the
// program once the library and the preloader's art are there and fetches the rest (the other
// art, the sounds) meanwhile, counting its bytes in LoaderInfo so the game's preloader shows the
// real download. Whoever reads such a file asks to be called when it has arrived. The desktop
// reads all content first: nothing is ever arriving there. The library check takes an arriving
// file as present. Paths are compared in their normal form ("art/./a.svg" is "art/a.svg").
class ArrivingContent {
 public:
  using Arrival = std::function<void()>;

  // The files (full paths, as the library names them) that will arrive later.
  static void expect(const std::vector<std::string>& paths);
  static bool isArriving(const std::string& path);
  // Calls `then` once `path` has arrived (or is known to be missing): at once when it is not
  // arriving.
  static void whenArrived(const std::string& path, Arrival then);
  // The file is now readable: its waiting calls run, in the order they were asked for.
  static void arrived(const std::string& path);
  // The file could not be had (`reason`, as the page says it): its waiting calls run and find
  // no file; whyMissing tells them why.
  static void missing(const std::string& path, const std::string& reason);
  // Why an expected file never arrived; "" for every other file.
  static std::string whyMissing(const std::string& path);
  // Nothing arriving, nobody waiting.
  static void reset();
};

}  // namespace runtime
