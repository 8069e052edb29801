#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/native/process/ChildProcess.h"
#include "runtime/output/Printer.h"
#include "runtime/output/SaveDialog.h"

namespace runtime::native::output {

// Prints one page: the image is laid onto a PDF page (cairo) and the PDF handed to the print
// spooler command (`lp`, run with an argument vector). Where no spooler command exists or it
// refuses the job, the PDF is kept through `keep` (a folder save dialog) instead, so the page
// is never lost silently.
class PdfPrinter : public runtime::output::Printer {
 public:
  // An empty spooler command means: always keep the PDF.
  PdfPrinter(std::vector<std::string> spoolerCommand, std::shared_ptr<runtime::output::SaveDialog> keep,
             runtime::output::PageFormat page = {});
  ~PdfPrinter() override;

  runtime::output::PageFormat pageFormat() const override { return page_; }
  runtime::output::PrintResult print(const runtime::output::ImageView& image,
                                     const runtime::output::PagePlacement& placement = {}) override;
  void poll() override;

  static constexpr const char* kKeptName = "print.pdf";

 private:
  struct Job {
    std::unique_ptr<process::ChildProcess> spooler;
    std::string pdfPath;
  };
  runtime::output::PrintResult keep(const std::string& pdfPath, const std::string& why);

  std::vector<std::string> spoolerCommand_;
  std::shared_ptr<runtime::output::SaveDialog> keep_;
  runtime::output::PageFormat page_;
  std::vector<Job> jobs_;
};

}  // namespace runtime::native::output
