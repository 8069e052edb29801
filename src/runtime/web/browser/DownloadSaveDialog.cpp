/*
 * Hands files and pictures to the page to save, and carries the page's later answers back to
 * whoever asked. A picture the page encodes gets an id and waits in pending_; the page's report
 * moves it to ended_, and poll() then calls its handler. The exported function at the end finds
 * the dialog through the current Player.
 */
#include "runtime/web/browser/DownloadSaveDialog.h"

#include <emscripten/emscripten.h>

#include "runtime/output/SafeFileName.h"
#include "runtime/platform/RasterImage.h"
#include "runtime/web/browser/PageCalls.h"
#include "runtime/core/Player.h"

namespace runtime::web {

namespace {
// The run's dialog, to which the page reports.
struct ReportingDialog {
  DownloadSaveDialog* dialog = nullptr;
};
DownloadSaveDialog*& reporting() { return Player::current().attached<ReportingDialog>().dialog; }

const char* mimeOf(const std::string& name) {
  std::string extension = output::SafeFileName::extension(name);
  return extension == ".jpg" || extension == ".jpeg" ? "image/jpeg" : "application/octet-stream";
}
}  // namespace

DownloadSaveDialog::DownloadSaveDialog() { reporting() = this; }
DownloadSaveDialog::~DownloadSaveDialog() {
  // A dialog made later may have taken the place, and must not be unhooked by the older one's end.
  if (reporting() == this) reporting() = nullptr;
}

output::SaveResult DownloadSaveDialog::save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) {
  std::string name = output::SafeFileName::reduce(proposedName);
  if (!dressup_page_save(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), mimeOf(name)))
    return output::SaveResult::failed("the browser can neither download nor show the picture");
  return output::SaveResult::saved(name);
}

output::SaveResult DownloadSaveDialog::savePicture(output::PictureData picture, int quality,
                                                   const std::shared_ptr<output::JpegEncoder>& encoder,
                                                   const std::string& proposedName) {
  std::string name = output::SafeFileName::reduce(proposedName);
  // Names that are not JPEG, and pages without an encoder, take the base class's way. The
  // std::string makes this compare text and not pointers.
  if (!dressup_page_encodes_pictures() || mimeOf(name) != std::string("image/jpeg"))
    return SaveDialog::savePicture(std::move(picture), quality, encoder, proposedName);
  int id = nextId_++;
  // Stored before the page is called, so that its report finds the handler however soon it comes.
  pending_[id] = finishHandler();
  if (picture.kept) {
    // The page takes the canvas the picture was composited on: its pixels never cross over.
    dressup_page_save_kept_picture(id, picture.kept->id(), quality, name.c_str());
    return output::SaveResult::pending();
  }
  // The page copies the pixels before it answers: the picture may go with this frame.
  dressup_page_save_picture(id, reinterpret_cast<const uint8_t*>(picture.pixels.data()), picture.width,
                            picture.height, quality, name.c_str());
  return output::SaveResult::pending();
}

void DownloadSaveDialog::pictureEnded(int id, bool ok, const std::string& text) {
  auto asked = pending_.find(id);
  // An unknown id, or a second report on the same picture, is ignored.
  if (asked == pending_.end()) return;
  ended_.push_back({asked->second, ok ? output::SaveResult::saved(text) : output::SaveResult::failed(text)});
  pending_.erase(asked);
}

void DownloadSaveDialog::poll() {
  std::vector<Ended> ended;
  // The list is emptied before any handler runs: a handler may lead to another ending being added,
  // which would upset a loop over ended_ itself.
  ended.swap(ended_);
  for (const Ended& end : ended) finished(end.handler, end.result);
}

}  // namespace runtime::web

extern "C" EMSCRIPTEN_KEEPALIVE void dressup_on_picture_saved(int id, int ok, const char* text) {
  if (auto* dialog = runtime::web::reporting()) dialog->pictureEnded(id, ok != 0, text ? text : "");
}
