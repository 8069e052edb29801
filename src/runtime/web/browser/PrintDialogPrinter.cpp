/*
 * Turns the image into opaque RGB bytes and hands them to the page to print; the placement
 * argument is ignored.
 */
#include "runtime/web/browser/PrintDialogPrinter.h"

#include "runtime/output/OpaqueRgb.h"
#include "runtime/web/browser/PageCalls.h"

namespace runtime::web {

output::PrintResult PrintDialogPrinter::print(const output::ImageView& image, const output::PagePlacement&) {
  output::PrintResult result;
  std::vector<std::uint8_t> rgb = output::OpaqueRgb::of(image);
  if (rgb.empty()) {
    result.reason = "no image to print";
    return result;
  }
  if (!dressup_page_print(rgb.data(), image.width, image.height)) {
    result.reason = "the page cannot print";
    return result;
  }
  // Reached only when the page call succeeds; both earlier returns carry a reason instead.
  result.status = output::PrintResult::Status::Sent;
  return result;
}

}  // namespace runtime::web
