#include "runtime/web/browser/WebBackend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/art/svg/SvgArtSource.h"
#include "runtime/content/Settings.h"
#include "runtime/content/ArrivingContent.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/output/StbJpegEncoder.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/PlayerWork.h"
#include "runtime/platform/ProgramExit.h"
#include "runtime/render/FontAliases.h"
#include "runtime/services/Services.h"
#include "runtime/render/RetainedRenderer.h"
#include "runtime/web/browser/CanvasRasterBackend.h"
#include "runtime/web/browser/DownloadSaveDialog.h"
#include "runtime/web/browser/FetchHttpClient.h"
#include "runtime/web/browser/LocalStoragePreferences.h"
#include "runtime/web/browser/PageCalls.h"
#include "runtime/web/browser/PrintDialogPrinter.h"
#include "runtime/web/browser/WebAudioOutput.h"
#include "runtime/web/browser/WebFrameLoop.h"
#include "runtime/web/browser/WindowUrlOpener.h"
#include "runtime/core/Player.h"

namespace runtime::web {

namespace {

// The last console lines, for the page to show when the program ends on a fatal error: a
// design error prints its sentence, then the termination line, then asks for the end.
struct RecentLines {
  std::deque<std::string> lines;
};
std::deque<std::string>& recentLines() { return Player::current().attached<RecentLines>().lines; }

void keepConsoleLines() {
  Console::setSink([](const std::string& line) {
    dressup_page_console_line(line.c_str());
    auto& lines = recentLines();
    lines.push_back(line);
    if (lines.size() > 2) lines.pop_front();
  });
}

// A page cannot end its process: the game stops and the reason stays on the page.
void showExitOnThePage() {
  ProgramExit::setHandler([](int status) {
    WebFrameLoop::stop();
    if (status == 0) return;
    std::string text;
    for (const std::string& line : recentLines()) text += line + "\n";
    dressup_page_show_fatal(text.c_str());
  });
}

services::Services pageServices(double frame_rate, const std::string& host_url) {
  const Settings& settings = Settings::current();
  services::Services s;
  s.tweens = std::make_shared<tween::Tweener>(frame_rate);
  s.mixer = std::make_shared<sound::Mixer>(sound::Mixer::Clocking::Device);
  s.resources.push_back(WebAudioOutput::open(s.mixer));
  s.jpeg = std::make_shared<output::StbJpegEncoder>();
  s.saveDialog = std::make_shared<DownloadSaveDialog>();
  s.printer = std::make_shared<PrintDialogPrinter>();
  s.urlOpener = std::make_shared<WindowUrlOpener>();
  s.http = std::make_shared<FetchHttpClient>();
  s.adverts = std::make_shared<net::AdvertClient>(host_url);
  s.analytics = std::make_shared<net::AnalyticsClient>(s.http, settings.getString("ANALYTICS_COLLECTOR_URL"));
  s.preferences = std::make_shared<LocalStoragePreferences>(
      settings.has("PREFERENCES_FOLDER") ? settings.getString("PREFERENCES_FOLDER") : "dressup");
  return s;
}

// The files the page is still fetching: whoever reads one waits for its arrival.
void expectArrivingContent() {
  char* listed = dressup_page_arriving_files();
  std::vector<std::string> paths;
  std::istringstream lines(listed ? listed : "");
  std::free(listed);
  for (std::string path; std::getline(lines, path);) {
    if (!path.empty()) paths.push_back(path);
  }
  ArrivingContent::expect(paths);
}

}  // namespace

WebBackend::WebBackend() : raster_backend_(std::make_shared<CanvasRasterBackend>()) {}

void WebBackend::prepareContent() {
  ArtSource::install(std::make_shared<SvgArtSource>());
  if (!dressup_page_present()) return;
  RetainedRenderer::installBitmapDrawer(raster_backend_);
  expectArrivingContent();
}

bool WebBackend::hasDisplay() const { return dressup_page_present(); }

void WebBackend::prepareRun(const Options& options, bool windowed, double frame_rate, const std::string& host_url) {
  const Settings& settings = Settings::current();
  if (settings.has("FONT_VAG_ROUNDED")) FontAliases::set("VAG Rounded", settings.getString("FONT_VAG_ROUNDED"));
  if (!windowed) {
    services::Services::install(services::Services::headless(frame_rate, host_url));
    return;
  }
  keepConsoleLines();
  showExitOnThePage();
  // What has arrived so far of the content (the page keeps reporting as the rest arrives).
  double total = dressup_page_content_bytes_total();
  if (total > 0) LoaderInfo::setBytes(static_cast<uint64_t>(dressup_page_content_bytes_loaded()),
                                      static_cast<uint64_t>(total));
  services::Services::install(pageServices(frame_rate, host_url));
}

Result<void> WebBackend::runWindow(const StagePtr& stage, const std::string& title, const Options&) {
  dressup_page_set_title(title.c_str());
  dressup_page_set_background(static_cast<int>(stage->color() & 0xFFFFFF));
  WebFrameLoop::start(stage, raster_backend_);
  return {};
}

}  // namespace runtime::web

extern "C" {

// A content file the page fetched is now in the file system.
EMSCRIPTEN_KEEPALIVE void dressup_on_content_arrived(const char* path) { runtime::ArrivingContent::arrived(path); }

// A content file the page gave up on, and why (its last failure).
EMSCRIPTEN_KEEPALIVE void dressup_on_content_missing(const char* path, const char* reason) {
  runtime::ArrivingContent::missing(path, reason);
}

EMSCRIPTEN_KEEPALIVE void dressup_on_content_bytes(double loaded, double total) {
  runtime::LoaderInfo::setBytes(static_cast<uint64_t>(loaded), static_cast<uint64_t>(total));
}

// Whether leaving the page now would lose a name or a look the player made.
EMSCRIPTEN_KEEPALIVE int dressup_work_at_stake() { return runtime::PlayerWork::atStake() ? 1 : 0; }

}
