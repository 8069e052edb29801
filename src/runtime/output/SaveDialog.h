#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/output/JpegEncoder.h"
#include "runtime/output/PictureData.h"
#include "runtime/output/SaveResult.h"

namespace runtime::output {

// Offers generated data to the player as a file. An implementation either finishes at once
// (a fixed folder) and returns the end, or answers Pending and reports the end later through
// the finish handler, from poll(), which the frame loop calls every tick. Each save keeps the
// handler set when it was asked for: a later handler never receives an earlier save's end.
class SaveDialog {
 public:
  using FinishHandler = std::function<void(const SaveResult&)>;

  virtual ~SaveDialog() = default;
  // `proposedName` is a suggestion from the game; implementations reduce it to a safe base name.
  virtual SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) = 0;
  // Encodes a picture as JPEG and saves it; a failed encoding ends as a failed save. A dialog
  // that writes in the background may encode there as well.
  virtual SaveResult savePicture(PictureData picture, int quality, const std::shared_ptr<JpegEncoder>& encoder,
                                 const std::string& proposedName) {
    picture.readOver();
    JpegResult jpeg = encoder->encode(picture.view(), quality);
    if (!jpeg.ok()) return SaveResult::failed(jpeg.error);
    return save(jpeg.bytes, proposedName);
  }
  virtual void poll() {}
  // Whether a save asked for has not been reported yet (the end of a run waits for it).
  virtual bool busy() const { return false; }
  // Whether a pending save waits for the player to choose where it goes (and may be cancelled
  // there); otherwise a pending save is being written.
  virtual bool asksThePlayer() const { return false; }
  void setFinishHandler(FinishHandler handler) { onFinished_ = std::move(handler); }

 protected:
  // The handler of the save being asked for now, for a save that ends later to keep.
  const FinishHandler& finishHandler() const { return onFinished_; }
  static void finished(const FinishHandler& handler, const SaveResult& result) {
    if (handler) handler(result);
  }

 private:
  FinishHandler onFinished_;
};

}  // namespace runtime::output
