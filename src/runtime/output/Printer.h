#pragma once

#include <functional>
#include <string>

#include "runtime/output/ImageView.h"
#include "runtime/output/SaveResult.h"

namespace runtime::output {

// The page a print job fills, in points (1/72 inch).
struct PageFormat {
  double width = 595.276;  // A4
  double height = 841.890;
  std::string orientation = "portrait";  // or "landscape"
};

// Where the image goes on the page, in points; a zero width or height means the image's own
// size in pixels, one point per pixel.
struct PagePlacement {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct PrintResult {
  enum class Status {
    Sent,     // handed to the print spooler
    Pending,  // the spooler is taking it; the end is reported later
    Kept,     // no spooler took it: kept as a PDF file under `path`
    Failed,
  };
  Status status = Status::Failed;
  std::string path;
  std::string reason;  // why it failed, or why it was kept rather than sent
};

// Prints one page holding an image. Like the save dialog, print() returns the end at once or
// answers Pending and reports the end through the finish handler from poll().
class Printer {
 public:
  using FinishHandler = std::function<void(const PrintResult&)>;

  virtual ~Printer() = default;
  virtual PageFormat pageFormat() const { return PageFormat{}; }
  virtual PrintResult print(const ImageView& image, const PagePlacement& placement = {}) = 0;
  virtual void poll() {}
  void setFinishHandler(FinishHandler handler) { onFinished_ = std::move(handler); }

 protected:
  void finished(const PrintResult& result) {
    if (onFinished_) onFinished_(result);
  }

 private:
  FinishHandler onFinished_;
};

}  // namespace runtime::output
