#include "game_engine/elements/Output.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "game_engine/elements/RuntimeVersion.h"
#include "game_engine/util/Util.h"
#include "runtime/platform/Console.h"
#include "runtime/services/Services.h"

namespace game_engine::elements {

using runtime::Matrix;
using runtime::Rectangle;
namespace output = runtime::output;

namespace {

// The view borrows the bitmap's pixels, so the bitmap must outlive each use of the view.
output::ImageView viewOf(const runtime::BitmapData& bitmap) {
  output::ImageView view;
  view.data = reinterpret_cast<const std::uint8_t*>(bitmap.pixels().data());
  view.width = bitmap.width();
  view.height = bitmap.height();
  view.stride = bitmap.width() * 4;
  // Opaque pixels read the same premultiplied or not.
  view.layout = output::PixelLayout::Argb32Premultiplied;
  return view;
}

}  // namespace

void Output::report(const std::string& what, const std::string& why) {
  runtime::Console::print("[Output] " + what + ": " + why);
}

runtime::BitmapDataPtr Output::drawArea(std::optional<Rectangle> rect) const {
  const runtime::Clip& mc = *_mc;
  Rectangle area = rect ? *rect : Rectangle{0, 0, mc.width(), mc.height()};
  // The area relative to the top-left corner of the clip's bounds.
  Rectangle local = util::Util::globalRectToLocalRect(mc, area);
  // The casts cut fractions off: an area 0.8 wide gives a bitmap of width 0, which is not drawn
  // and which save reports as empty.
  auto bitmap = std::make_shared<runtime::BitmapData>(static_cast<int>(local.width), static_cast<int>(local.height),
                                                      false, 0xFFFFFFFF);
  // The clip's scale, its bounds' corner at the origin, then the area's start at the origin:
  // the area fills the bitmap. Rotation and the ancestors' transforms are left out.
  runtime::Point corner = util::Util::getUpperLeftCorner(mc);
  Matrix m = Matrix::translation(-local.x, -local.y) * Matrix::translation(mc.x() - corner.x, mc.y() - corner.y) *
             Matrix::scaling(mc.scaleX(), mc.scaleY());
  if (bitmap->width() > 0 && bitmap->height() > 0) bitmap->draw(mc, m, nullptr, true);
  return bitmap;
}

bool Output::save(const std::string& file_name, std::optional<Rectangle> rect, SaveEnded ended) {
  if (!_mc) return false;
  // Older runtimes cannot save generated data: nothing, silently.
  if (RuntimeVersion::majorVersion(RuntimeVersion::text()) <= 9) return false;
  const std::string what = "Picture not saved";
  auto& services = runtime::services::Services::current();
  auto refuse = [&what](const std::string& why) {
    report(what, why);
    return false;
  };
  if (!services.jpeg) return refuse("no JPEG encoder is installed");
  if (!services.saveDialog) return refuse("saving is not available here");
  if (!runtime::BitmapData::hasDrawer()) return refuse("no renderer is installed");

  auto bitmap = drawArea(rect);
  if (bitmap->width() <= 0 || bitmap->height() <= 0) return refuse("the area to save is empty");
  // Opaque pixels read the same premultiplied or not: the bitmap's own go to the encoder, or the
  // backend's where it kept the picture (the page encodes it without reading it over).
  output::PictureData picture{{}, bitmap->width(), bitmap->height(), bitmap->keptImage()};
  if (!picture.kept) picture.pixels = std::move(bitmap->pixels());
  bitmap.reset();

  // A chooser, or a dialog that encodes and writes in the background, answers later; its end is
  // reported when it comes.
  auto end = [what, ended](const output::SaveResult& result) {
    reportEnd(what, result);
    if (ended && result.status != output::SaveResult::Status::Pending) ended(result);
  };
  services.saveDialog->setFinishHandler(end);
  output::SaveResult result =
      services.saveDialog->savePicture(std::move(picture), JPEG_QUALITY, services.jpeg, file_name + SAVE_EXTENSION);
  end(result);
  return result.status != output::SaveResult::Status::Failed;
}

void Output::reportEnd(const std::string& failure, const output::SaveResult& result) {
  // One line for every picture the player keeps, so a save is never silent.
  if (result.status == output::SaveResult::Status::Saved) runtime::Console::print("[Output] Picture saved: " + result.path);
  else if (result.status == output::SaveResult::Status::Failed) report(failure, result.reason);
}

void Output::print(bool bitmap) {
  if (!_mc) return;
  if (!runtime::services::Services::current().printer) {
    report("Page not printed", "printing is not available here");
    return;
  }
  if (runtime::Result<void> printed = printPage(); !printed) runtime::Console::print(printed.reason());
  _mc->setRotation(0);
  _mc->setScaleX(1);
  _mc->setScaleY(1);
}

runtime::Result<void> Output::printPage() {
  auto& printer = *runtime::services::Services::current().printer;
  runtime::Clip& mc = *_mc;
  const output::PageFormat page = printer.pageFormat();
  // Sizes before the rotation.
  const double w = mc.width(), h = mc.height();
  if (w <= 0 || h <= 0) return runtime::Failure{"Nothing to print: the clip is empty"};
  const bool portrait = page.orientation == "portrait";
  const double ratio_x = portrait ? page.width / h : page.width / w;
  const double ratio_y = portrait ? page.height / w : page.height / h;
  if (portrait) mc.setRotation(90);
  const double ratio = std::min(ratio_x, ratio_y);
  mc.setScaleX(mc.scaleX() * ratio);
  mc.setScaleY(mc.scaleY() * ratio);

  // The clip as the page shows it: its transform without position, the bounds' corner at the
  // page's corner, drawn at the print resolution.
  const Matrix own = Matrix::compose(0, 0, mc.scaleX(), mc.scaleY(), mc.rotation());
  const Rectangle bounds = own.apply(mc.localBounds(true));
  const double k = PRINT_PIXELS_PER_POINT;
  auto raster = std::make_shared<runtime::BitmapData>(static_cast<int>(std::ceil(bounds.width * k)),
                                                      static_cast<int>(std::ceil(bounds.height * k)), false,
                                                      0xFFFFFFFF);
  raster->draw(mc, Matrix::scaling(k, k) * Matrix::translation(-bounds.x, -bounds.y) * own, nullptr, true);

  output::PagePlacement placement{0, 0, raster->width() / k, raster->height() / k};
  printer.setFinishHandler([](const output::PrintResult& result) {
    if (result.status == output::PrintResult::Status::Failed) runtime::Console::print(result.reason);
  });
  output::PrintResult result = printer.print(viewOf(*raster), placement);
  if (result.status == output::PrintResult::Status::Failed) return runtime::Failure{result.reason};
  return {};
}

}  // namespace game_engine::elements
