#include "runtime/native/host/NativeBackend.h"

#include <malloc.h>

#include <chrono>

#include "runtime/art/svg/SvgArtSource.h"
#include "runtime/content/Settings.h"
#include "runtime/native/desktop/DesktopWindow.h"
#include "runtime/native/process/IsolatedRun.h"
#include "runtime/native/render/CairoRenderer.h"
#include "runtime/native/services/NativeServices.h"
#include "runtime/platform/Console.h"
#include "runtime/render/FontAliases.h"
#include "runtime/services/Services.h"

namespace runtime::native {

namespace {

// How long the end of a run waits for outstanding saves, posts and browser commands.
constexpr std::chrono::seconds kSettleLimit{5};

// Rasters are large and come and go with screens. glibc raises its mmap threshold each time a
// mapped block is freed, after which rasters land in the heap and their memory stays with the
// process when they go; a fixed threshold maps every raster over 256 kB on its own, so what
// the renderer lets go goes back to the system.
void returnLargeBlocksToTheSystem() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

}  // namespace

NativeBackend::NativeBackend() : renderer_(std::make_shared<CairoRenderer>()) { returnLargeBlocksToTheSystem(); }
NativeBackend::~NativeBackend() = default;

void NativeBackend::prepareContent() {
  ArtSource::install(std::make_shared<SvgArtSource>());
  CairoRenderer::installBitmapDrawer();
}

void NativeBackend::prepareRun(const Options& options, bool windowed, double frame_rate, const std::string& host_url) {
  // Pictures of what is on the stage (a save) come from the frames' rasters.
  CairoRenderer::installBitmapDrawer(renderer_);
  const Settings& settings = Settings::current();
  services::NativeServiceOptions o;
  o.headless = !windowed;
  o.frameRate = frame_rate;
  o.saveDir = options.save_dir;
  o.urlLog = options.url_log;
  o.browser = options.browser;
  o.hostUrl = host_url;
  o.analyticsCollector = settings.getString("ANALYTICS_COLLECTOR_URL");
  o.headlessNetwork = settings.getBool("HEADLESS_NETWORK");
  if (settings.has("PREFERENCES_FOLDER")) o.preferencesFolder = settings.getString("PREFERENCES_FOLDER");
  runtime::services::Services::install(services::NativeServices::create(o));
  for (const std::string& note : services::NativeServices::notes()) Console::print(note);
  if (settings.has("FONT_VAG_ROUNDED")) FontAliases::set("VAG Rounded", settings.getString("FONT_VAG_ROUNDED"));
}

Result<void> NativeBackend::writeShot(Stage& stage, const std::string& path) {
  return renderer_->writeShot(stage, path);
}

void NativeBackend::renderFrame(Stage& stage) { renderer_->render(stage); }

std::vector<std::string> NativeBackend::runIsolated(const std::function<std::vector<std::string>()>& work,
                                                    std::chrono::seconds limit) {
  return process::IsolatedRun::run(work, limit);
}

bool NativeBackend::hasDisplay() const { return desktop::DesktopWindow::displayAvailable(); }

Result<void> NativeBackend::runWindow(const StagePtr& stage, const std::string& title, const Options& options) {
  auto painter = [this](Stage& s, uint32_t* pixels, int w, int h, int stride, double scale) {
    std::vector<desktop::PixelRect> dirty;
    for (const Rectangle& r : renderer_->paintInto(s, pixels, w, h, stride * 4, scale)) {
      dirty.push_back({int(r.x), int(r.y), int(r.width), int(r.height)});
    }
    return dirty;
  };
  desktop::DesktopWindow window(stage, title, painter);
  if (Result<void> opened = window.open(options.fullscreen); !opened) return opened;
  auto started = std::chrono::steady_clock::now();
  auto limit = options.quit_after_seconds;
  window.run([&] {
    if (frame_hook_) window.replaceStage(frame_hook_());
    return !limit || std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < *limit;
  });
  // The window is closed: what is still on its way (a picture being written, a post) may finish.
  runtime::services::Services::current().settle(kSettleLimit);
  if (options.frame_stats) Console::print(window.frameStats().summary());
  return {};
}

}  // namespace runtime::native
