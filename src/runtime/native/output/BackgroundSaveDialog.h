#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/output/SaveDialog.h"

namespace runtime::native::output {

// Runs the saves of a dialog that finishes at once (a folder: temporary file, flush, rename) on
// a worker thread, so that the frame thread never waits for the disk; a picture is encoded
// there too, so that a save costs the frame only its drawing. save() answers Pending;
// poll(), which the frame loop calls, reports every end on a later frame, in the order asked,
// each to the handler that was set when that save was asked for.
// Its end waits for the saves still in flight: a picture asked for is never lost.
class BackgroundSaveDialog : public runtime::output::SaveDialog {
 public:
  explicit BackgroundSaveDialog(std::shared_ptr<runtime::output::SaveDialog> writer);
  ~BackgroundSaveDialog() override;
  BackgroundSaveDialog(const BackgroundSaveDialog&) = delete;
  BackgroundSaveDialog& operator=(const BackgroundSaveDialog&) = delete;

  runtime::output::SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) override;
  runtime::output::SaveResult savePicture(runtime::output::PictureData picture, int quality,
                                          const std::shared_ptr<runtime::output::JpegEncoder>& encoder,
                                          const std::string& proposedName) override;
  void poll() override;
  // Saves asked for whose end has not been reported yet.
  bool busy() const override;

 private:
  struct Job {
    std::vector<std::uint8_t> bytes;
    std::string name;
    // A picture still to be encoded into `bytes` (no encoder: the bytes are ready).
    runtime::output::PictureData picture;
    std::shared_ptr<runtime::output::JpegEncoder> encoder;
    int quality = 0;
    // Who asked for this save: its end goes there, whatever handler is set by then.
    FinishHandler onFinished;
  };
  struct Ended {
    FinishHandler onFinished;
    runtime::output::SaveResult result;
  };
  runtime::output::SaveResult enqueue(Job job);
  runtime::output::SaveResult run(Job& job);
  void work();

  std::shared_ptr<runtime::output::SaveDialog> writer_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::vector<Ended> done_;
  std::size_t unreported_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace runtime::native::output
