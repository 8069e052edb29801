#include "runtime/web/browser/WebFrameLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/host/HeadlessPlayer.h"
#include "runtime/host/LiveReload.h"
#include "runtime/platform/Cursor.h"
#include "runtime/web/DomKeyMapping.h"
#include "runtime/web/RgbaPixels.h"
#include "runtime/web/browser/PageCalls.h"
#include "runtime/core/Player.h"

namespace runtime::web {

namespace {
// Rasters kept for reuse. A tab's memory is small and the decoded music alone takes 22 MB; a
// still dress-up screen stays near 1 ms of script a frame with this much even at twice the pixels.
constexpr size_t kCacheBytes = size_t{16} << 20;
// Pixels composited and handed to the canvas at once: a full frame at twice the pixels would
// otherwise keep a 12.6 MB buffer for good.
constexpr int kPutPixels = 256 * 1024;

// The run's loop. A page's run is never destroyed, so a pending animation frame never finds it gone.
struct RunLoop {
  std::unique_ptr<WebFrameLoop> loop;
};
std::unique_ptr<WebFrameLoop>& running() { return Player::current().attached<RunLoop>().loop; }
}  // namespace

WebFrameLoop::WebFrameLoop(StagePtr stage, std::shared_ptr<RasterBackend> backend)
    : stage_(std::move(stage)),
      pacing_(stage_->frameRate()),
      renderer_(std::move(backend), kCacheBytes) {
  // The canvas keeps the picture: only changed regions are composited, a band at a time.
  renderer_.setKeepsFrame(false);
  // At twice the pixels a stage's raster is 12.6 MB: a cover zoomed past the stage is drawn
  // within the stage's window as soon as it outgrows it.
  renderer_.setCropStages(1);
}

void WebFrameLoop::start(StagePtr stage, std::shared_ptr<RasterBackend> backend) {
  std::shared_ptr<RasterBackend> vectors = backend;
  running().reset(new WebFrameLoop(std::move(stage), std::move(backend)));
  // Pictures of the stage (a save's) come from the rasters the frames keep, composited on the
  // page; drawn from the vectors, each raster was drawn again and read into wasm.
  BitmapData::setDrawer([vectors](BitmapData& target, const DisplayObject& source, const Matrix& m,
                                  const ColorTransform* ct, bool smoothing) {
    if (WebFrameLoop* loop = current()) loop->renderer_.drawToBitmap(target, source, m, ct, smoothing);
    else RetainedRenderer::drawNodeToBitmap(*vectors, target, source, m, ct);
  });
  emscripten_request_animation_frame_loop(&WebFrameLoop::repaint, running().get());
}

WebFrameLoop* WebFrameLoop::current() { return running().get(); }

// The loop object stays until its last repaint has seen the flag, so a callback never finds it gone.
void WebFrameLoop::stop() {
  if (running()) running()->stopped_ = true;
}

int WebFrameLoop::repaint(double now_ms, void* self) {
  auto* loop = static_cast<WebFrameLoop*>(self);
  if (loop->stopped_) return EM_FALSE;
  if (loop->pacing_.frameDue(now_ms)) loop->runFrame();
  return loop->stopped_ ? EM_FALSE : EM_TRUE;
}

void WebFrameLoop::runFrame() {
  if (return_frames_left_ > 0) continueToScreen();
  stage_->tick();
  if (stopped_) return;  // the frame ended the program
  updateCursor();
  bool drew = present();
  dressup_page_frame(++frames_, drew ? 1 : 0);
}

bool WebFrameLoop::present() {
  // 1: the page draws the list with WebGL2; 2: on the game's 2D canvas, until its GL context is made
  // (the first frame: nothing is read back for it); 0: the frame is composited here.
  int mode = dressup_page_gpu();
  bool gpu = mode != 0;
  // The other canvas (or the other way of drawing on it) shows nothing of this picture yet.
  if (mode != mode_) renderer_.invalidateAll();
  // Frames composited here read every raster they showed into wasm (the stage's background alone
  // is 27 MB at a pixel ratio of 3), and the page draws the list from its canvases, so the copies
  // would only hold the heap at its largest.
  if (gpu && !gpu_) {
    renderer_.cache().dropReadCopies();
    band_ = Raster();
  }
  gpu_ = gpu;
  mode_ = mode;
  renderer_.setScale(dressup_page_pixel_scale(stage_->stageWidth(), stage_->stageHeight()));
  renderer_.render(*stage_);
  if (gpu) {
    draws_.pack(renderer_, mode == 1);
    // A quiet frame has nothing for the page, unless rasters it may upload ahead.
    if (draws_.forPage()) dressup_page_composite(draws_.words().data(), static_cast<int>(draws_.words().size()));
  } else {
    putBands();
  }
  return !renderer_.changedRegions().empty();
}

void WebFrameLoop::putBands() {
  int width = renderer_.pictureWidth(), height = renderer_.pictureHeight();
  for (const Rectangle& r : renderer_.changedRegions()) {
    PixelRect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.right()), static_cast<int>(r.bottom())};
    area = area.intersection({0, 0, width, height});
    for (const PixelRect& band : RgbaPixels::bands(area, kPutPixels)) {
      band_.reshape(band.x1 - band.x0, band.y1 - band.y0, band.x0, band.y0);
      renderer_.compositeArea(band_, band);
      RgbaPixels::pixelsToRgbaInPlace(band_);
      dressup_page_put(band_.data(), band.x0, band.y0, band_.width, band_.height, width, height);
    }
  }
}

double WebFrameLoop::screen() const {
  Value screen = LiveReload::rememberScreen(*stage_);
  return screen.isNumber() ? screen.toNumber() : 0;
}

void WebFrameLoop::goToScreen(double screen) {
  return_screen_ = Value(screen);
  return_frames_left_ = screen > 0 ? LiveReload::kRestoreFrames : 0;
}

void WebFrameLoop::continueToScreen() {
  --return_frames_left_;
  if (LiveReload::restoreScreen(*stage_, return_screen_)) return_frames_left_ = 0;
}

void WebFrameLoop::updateCursor() {
  int cursor = !stage_->pointerVisible() ? 2 : Cursor::showsHand(stage_->wantsHandCursor()) ? 1 : 0;
  if (cursor == cursor_) return;
  cursor_ = cursor;
  dressup_page_set_cursor(cursor == 1, cursor != 2);
}

void WebFrameLoop::pointer(Pointer what, double x, double y) {
  if (stopped_) return;
  if (what == Pointer::Leave) {
    stage_->pointerLeave();
    return;
  }
  stage_->pointerMove(x, y);
  if (what == Pointer::Down) stage_->pointerDown();
  if (what == Pointer::Up) stage_->pointerUp();
}

bool WebFrameLoop::key(bool down, const char* code, bool shift, bool caps_lock) {
  uint32_t key_code = 0, char_code = 0;
  if (!mapDomKey(code, shift, caps_lock, key_code, char_code)) return false;
  if (stopped_) return true;
  if (down) stage_->keyDown(key_code, char_code, shift);
  else stage_->keyUp(key_code, char_code, shift);
  return true;
}

const double* WebFrameLoop::locate(const std::string& name) {
  DisplayObject* node = HeadlessPlayer::findVisibleByName(*stage_, name);
  if (!node) return nullptr;
  Rectangle r = node->getBounds(stage_.get());
  located_[0] = r.x + r.width / 2;
  located_[1] = r.y + r.height / 2;
  return located_;
}

}  // namespace runtime::web

using runtime::web::WebFrameLoop;

extern "C" {

EMSCRIPTEN_KEEPALIVE void dressup_on_pointer(int what, double x, double y) {
  if (auto* loop = WebFrameLoop::current()) loop->pointer(static_cast<WebFrameLoop::Pointer>(what), x, y);
}

EMSCRIPTEN_KEEPALIVE int dressup_on_key(int down, const char* code, int shift, int caps_lock) {
  auto* loop = WebFrameLoop::current();
  return loop && loop->key(down != 0, code, shift != 0, caps_lock != 0) ? 1 : 0;
}

// For tests and tools: the stage point of the named node (x, y), or null.
EMSCRIPTEN_KEEPALIVE const double* dressup_locate(const char* name) {
  auto* loop = WebFrameLoop::current();
  return loop ? loop->locate(name) : nullptr;
}

EMSCRIPTEN_KEEPALIVE double dressup_screen() {
  auto* loop = WebFrameLoop::current();
  return loop ? loop->screen() : 0;
}

EMSCRIPTEN_KEEPALIVE void dressup_go_to_screen(double screen) {
  if (auto* loop = WebFrameLoop::current()) loop->goToScreen(screen);
}

EMSCRIPTEN_KEEPALIVE void dressup_on_resize() {
  if (auto* loop = WebFrameLoop::current()) loop->resized();
}

}
