/*
 * Runs the program from its parsed options: it either checks a content folder and prints the
 * faults, or loads settings and library, puts the document on a stage and plays it in a window or
 * headless. Both ways call prepare() before content is read, and settings are installed before the
 * library that is to be played is loaded. The check, the headless start, play() and live reload
 * share startDocument, so a document finds the same things installed each time. Stage, library and
 * backend are members because the callbacks given to the player and the window reach them through
 * `this`.
 */
#include "runtime/host/Program.h"

#include <filesystem>

#include "runtime/content/ContentLibrary.h"
#include "runtime/content/Settings.h"
#include "runtime/core/Player.h"
#include "runtime/display/Stage.h"
#include "runtime/host/DesignCheck.h"
#include "runtime/host/DesignFaultPlace.h"
#include "runtime/host/HeadlessPlayer.h"
#include "runtime/host/InputStorm.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/host/Script.h"
#include "runtime/platform/Clock.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Random.h"
#include "runtime/services/Services.h"

namespace fs = std::filesystem;

namespace runtime {

namespace {

// How long the end of a headless run waits for outstanding network posts and browser commands.
constexpr std::chrono::seconds kSettleLimit{5};

// The error_code form does not throw on a file system error: a folder that is missing or cannot be
// read counts as one without a library.
bool hasLibrary(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / ContentLibrary::kLibraryFile, ec);
}

// The whole library has been read before the document starts: the game's file has arrived.
void reportContentLoaded(const std::string& library_file) {
  std::error_code ec;
  uintmax_t size = fs::file_size(library_file, ec);
  // Loaded and total are equal and never zero: a file of 2048 bytes is reported as 2048 of 2048,
  // an empty or unreadable one as 1 of 1.
  uint64_t bytes = ec || size == 0 ? 1 : static_cast<uint64_t>(size);
  LoaderInfo::setBytes(bytes, bytes);
}

}  // namespace

Program::Program(Options options, std::FILE* out, std::FILE* err) : options_(std::move(options)), out_(out), err_(err) {}

Program::~Program() = default;

void Program::report(const std::string& message) const { std::fprintf(err_, "dressup: %s\n", message.c_str()); }

std::string Program::defaultContentDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, only the working directory below is tried.
  if (!ec) {
    // Beside the program, in its project (build/dressup), or installed (bin/ and share/dressup/).
    const fs::path bin = exe.parent_path();
    // For /opt/app/bin/dressup this tries /opt/app/bin/content, /opt/app/content and
    // /opt/app/share/dressup/content; the first that holds a library wins.
    for (const fs::path& dir : {bin / "content", bin.parent_path() / "content", bin.parent_path() / "share/dressup/content"}) {
      if (hasLibrary(dir)) return dir.string();
    }
  }
  if (hasLibrary("content")) return "content";
  return "";
}

void Program::prepare() {
  // Seeding comes before any content is read or document built, so a seeded run draws the same
  // sequence from its start. Without a seed the generator goes on from where it is.
  if (options_.seed) Random::seed(*options_.seed);
  backend_->prepareContent();
}

int Program::run() {
  prepare();
  if (!options_.check_content_dir.empty()) return checkContent(options_.check_content_dir);
  return play();
}

// Library and settings faults gather in one list, so a single check reports both. Warnings are
// printed but leave the exit status at 0. The --set overrides take no part: the settings file is
// judged as it stands.
int Program::checkContent(const std::string& dir) {
  ContentErrors errors, warnings;
  int symbols = ContentLibrary::check(dir, ArtSource::installed(), errors, &warnings);
  for (const ContentError& w : warnings) std::fprintf(err_, "warning: %s\n", w.what());
  std::string settings_file = (fs::path(dir) / ContentLibrary::kSettingsFile).string();
  Settings settings = Settings::load(settings_file, settings_file, errors);
  std::vector<std::string> faults;
  for (const ContentError& e : errors) faults.push_back(e.what());
  // What only shows once the document plays can be looked for in a library that loads.
  if (errors.empty()) {
    // Playing the document comes next, and install() is what makes these settings the current
    // ones.
    Settings::install(std::move(settings));
    for (const std::string& fault : designFaults(dir)) faults.push_back(fault);
  }
  if (faults.empty()) {
    std::fprintf(out_, "content OK: %d symbols\n", symbols);
    return 0;
  }
  for (const std::string& fault : faults) std::fprintf(err_, "%s\n", fault.c_str());
  std::fprintf(err_, "content has %zu fault%s\n", faults.size(), faults.size() == 1 ? "" : "s");
  return 1;
}

std::vector<std::string> Program::designFaults(const std::string& dir) {
  ContentErrors errors;
  auto library = ContentLibrary::load(dir, ArtSource::installed(), errors);
  std::vector<std::string> faults;
  for (const ContentError& e : errors) faults.push_back(e.what());
  if (!library) return faults;
  // The lambda holds its own reference to the library, and each call starts a new document from
  // it, on virtual time.
  DesignCheck check([this, library] { return startDocument(*library, false); }, library->documentClass().timeline());
  for (const std::string& fault : check.run(*backend_))
    faults.push_back(library->file() + ": " + DesignFaultPlace::locate(library->file(), fault));
  return faults;
}

StagePtr Program::startDocument(const ContentLibrary& library, bool windowed) {
  // The address is set first because prepareRun below is handed LoaderInfo::url(). An explicit
  // host address takes the place of the library's file address.
  LoaderInfo::setUrl(options_.host_url.empty() ? LoaderInfo::fileUrl(library.file()) : options_.host_url);
  reportContentLoaded(library.file());
  SoundLibrary::install(library.sounds());
  Clock::useVirtualTime(!windowed);
  backend_->prepareRun(options_, windowed, library.frameRate(), LoaderInfo::url());
  StagePtr stage = Stage::create(library.stageWidth(), library.stageHeight(), library.frameRate());
  stage->setColor(library.backgroundColor());
  // Instantiating comes last: the address, byte counts, sounds, clock and backend are in place
  // before the document's own construction runs.
  auto document = std::dynamic_pointer_cast<DisplayObject>(library.documentClass().instantiate());
  stage->placeDocument(document);
  return stage;
}

bool Program::installSettings(const std::string& dir) {
  ContentErrors errors;
  std::string path = (fs::path(dir) / ContentLibrary::kSettingsFile).string();
  Settings settings = Settings::load(path, path, errors);
  for (const ContentError& e : errors) std::fprintf(err_, "%s\n", e.what());
  if (!errors.empty()) return false;
  // Overrides are applied after the file is read, so --set wins over it, and a later --set is
  // applied after an earlier one. Any failure returns before install(), leaving the current
  // settings untouched.
  for (const auto& [key, value] : options_.settings) {
    if (Result<void> set = settings.override(key, value); !set) {
      report("--set " + key + "=" + value + ": " + set.reason());
      return false;
    }
  }
  Settings::install(std::move(settings));
  return true;
}

bool Program::loadLibrary() {
  std::string dir = options_.content_dir.empty() ? defaultContentDir() : options_.content_dir;
  if (dir.empty()) {
    report("no content library found: give --content DIR (a folder with library.json)");
    return false;
  }
  if (!installSettings(dir)) return false;
  // Kept for watchContent(), which watches this folder and reads its settings again on a reload.
  content_dir_ = dir;
  ContentErrors errors;
  library_ = ContentLibrary::load(dir, ArtSource::installed(), errors);
  if (!library_) {
    for (const ContentError& e : errors) std::fprintf(err_, "%s\n", e.what());
    report("the content has faults; the game does not start");
    return false;
  }
  return true;
}

StagePtr Program::startHeadless() {
  prepare();
  if (!loadLibrary()) return nullptr;
  stage_ = startDocument(*library_, false);
  return stage_;
}

int Program::play() {
  // A script is read before the library, so a script error ends the run without loading any
  // content.
  std::string error;
  std::optional<Script> script;
  if (!options_.script_file.empty()) {
    Result<Script> loaded = Script::load(options_.script_file);
    if (!loaded) {
      report(loaded.reason());
      return 1;
    }
    script = std::move(*loaded);
  }
  if (!loadLibrary()) return 1;
  // A window when a display is there and no script drives the run; otherwise headless, on
  // virtual time (exactly one frame per tick).
  bool windowed = !options_.headless && !script && !options_.frames && !options_.storm && backend_->hasDisplay();
  stage_ = startDocument(*library_, windowed);

  if (windowed) {
    const Settings& settings = Settings::current();
    std::string title = settings.has("WINDOW_TITLE") ? settings.getString("WINDOW_TITLE") : "Dress Up";
    if (options_.watch) watchContent();
    // Settling what is still on its way is the backend's: a browser's window loop only starts here.
    Result<void> ran = backend_->runWindow(stage_, title, options_);
    if (!ran) {
      report(ran.reason());
      return 1;
    }
    return 0;
  }
  HeadlessPlayer player(stage_);
  // The player knows nothing of the backend; pictures reach it through these callbacks. Frames are
  // rendered this way only when their cost is measured or a storm runs.
  player.setShotWriter([this](Stage& stage, const std::string& path) { return backend_->writeShot(stage, path); });
  if (options_.frame_stats || options_.storm) player.setFrameRenderer([this](Stage& stage) { backend_->renderFrame(stage); });
  if (options_.storm) return playStorm(player);
  const Result<void> ran = player.run(script ? &*script : nullptr, options_.frames);
  // Settling happens before the result is looked at, so posts already sent get their time, at most
  // five seconds, even when the script failed.
  services::Services::current().settle(kSettleLimit);
  if (options_.frame_stats) Console::print(player.frameStats().summary());
  if (!ran) {
    report(ran.reason());
    return 1;
  }
  return 0;
}

void Program::watchContent() {
  live_reload_ = std::make_unique<LiveReload>(content_dir_, [this](const std::shared_ptr<ContentLibrary>& library) {
    // A new run in this process: what the one before left behind goes first.
    reload_run_.reset();
    // Assigning alone would construct the new Player while the old one still exists; the reset
    // above makes the old one end first. The prepare() that follows seeds again, so with --seed
    // each reload starts from the same random sequence.
    reload_run_ = std::make_unique<Player>();
    prepare();
    installSettings(content_dir_);
    library_ = library;
    return startDocument(*library_, true);
  });
  backend_->setFrameHook([this] {
    // The poll gets the stage now shown and answers the one to show next. Storing it keeps stage()
    // in step with the window.
    stage_ = live_reload_->poll(stage_);
    return stage_;
  });
  Console::print("[watch] watching " + content_dir_);
}

int Program::playStorm(HeadlessPlayer& player) {
  // Without --seed the storm uses seed 1, so two plain storm runs are seeded alike.
  InputStorm storm(stage_, options_.seed.value_or(1));
  // Console lines still reach the output; the storm counts the warnings among them.
  Console::setSink([this, &storm](const std::string& line) {
    storm.noteConsoleLine(line);
    std::fprintf(out_, "%s\n", line.c_str());
  });
  storm.play(player, options_.frames.value_or(1000000), options_.storm_report, [this](const std::string& line) {
    std::fprintf(out_, "%s\n", line.c_str());
    // Flushed line by line, so progress shows during a long run even when the output goes to a
    // pipe or file.
    std::fflush(out_);
  });
  // The sink refers to the local `storm`, so it must be taken out before this method returns.
  Console::setSink(nullptr);
  if (storm.warnings() == 0) return 0;
  report("the storm raised " + std::to_string(storm.warnings()) + " warnings");
  return 1;
}

}  // namespace runtime
