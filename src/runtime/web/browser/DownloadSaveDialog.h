#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/output/SaveDialog.h"

namespace runtime::web {

// Saves by a download under the proposed (made safe) name; where the browser cannot download,
// the page shows the picture full size for the player to keep or share. Where the page can
// encode pictures itself (the browser's JPEG encoder in a worker), a picture leaves the frame
// as pixels and its end is reported from poll() on a later frame, as the desktop's background
// save does; elsewhere it is encoded here.
class DownloadSaveDialog : public output::SaveDialog {
 public:
  DownloadSaveDialog();
  ~DownloadSaveDialog() override;

  output::SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) override;
  output::SaveResult savePicture(output::PictureData picture, int quality,
                                 const std::shared_ptr<output::JpegEncoder>& encoder,
                                 const std::string& proposedName) override;
  void poll() override;
  bool busy() const override { return !pending_.empty() || !ended_.empty(); }

  // The page's report on picture `id` it encoded and offered (`name` saved, or why not).
  void pictureEnded(int id, bool ok, const std::string& text);

 private:
  struct Ended {
    FinishHandler handler;
    output::SaveResult result;
  };
  // Each picture in the page's hands keeps the handler set when it was asked for.
  std::map<int, FinishHandler> pending_;
  int nextId_ = 1;
  std::vector<Ended> ended_;
};

}  // namespace runtime::web
