#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/content/ContentLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/host/Backend.h"
#include "runtime/host/LiveReload.h"
#include "runtime/host/Options.h"

namespace runtime {

class HeadlessPlayer;
class Player;

// What the program does with its command line: check a content library, or load one, put its
// document on a stage of the library's size, frame rate and colour, and play it.
class Program {
 public:
  explicit Program(Options options, std::FILE* out = stdout, std::FILE* err = stderr);
  ~Program();
  // The machine's services, renderer and window (without one every run is headless and has no pictures).
  void setBackend(std::shared_ptr<Backend> backend) { backend_ = std::move(backend); }
  // Answers the exit status: 0 when all went well, 1 for faulty content or a failed script,
  // 2 for a command line that cannot be followed.
  int run();

  // The content folder when --content is not given: "content" next to the program, in its
  // project, or installed as ../share/dressup/content; else in the working directory ("" when
  // none has a library).
  static std::string defaultContentDir();
  // Loads the library and places its document on a headless stage (virtual time), for callers
  // that drive the frames themselves; null, with the faults reported, when it cannot start.
  StagePtr startHeadless();
  // The stage that was played (null before a run or after a check).
  const StagePtr& stage() const { return stage_; }

 private:
  // Every fault of the files, then (for a library that loads) what its document reports once it
  // plays headless.
  int checkContent(const std::string& dir);
  std::vector<std::string> designFaults(const std::string& dir);
  // Installs what a run of the library needs, makes its stage and places its document.
  StagePtr startDocument(const ContentLibrary& library, bool windowed);
  int play();
  // Seeds the random numbers and installs what reading content needs.
  void prepare();
  // Reads the settings and the library of the content folder into `library_`.
  bool loadLibrary();
  // The soak run: a storm of input over the frames asked for, with memory and warnings reported.
  int playStorm(HeadlessPlayer& player);
  bool installSettings(const std::string& dir);
  void report(const std::string& message) const;
  // `--watch`: the window's frames ask a LiveReload of the content folder for the stage to show.
  void watchContent();

  Options options_;
  std::FILE* out_;
  std::FILE* err_;
  std::shared_ptr<ContentLibrary> library_;
  std::string content_dir_;
  std::unique_ptr<LiveReload> live_reload_;
  // The run of the content reloaded last, inside the run the program was started in.
  std::unique_ptr<Player> reload_run_;
  StagePtr stage_;
  std::shared_ptr<Backend> backend_ = std::make_shared<Backend>();
};

}  // namespace runtime
