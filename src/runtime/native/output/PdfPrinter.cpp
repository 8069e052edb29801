/*
 * Draws an image onto a one-page PDF in a temporary file and gives that file to a spooler process.
 * print() does the drawing and starts the spooler; the path then waits in jobs_ until poll() sees
 * the process end. Exit code 0 gives a Sent result, while a refusal goes through keep(), which
 * print() also uses when no spooler can be started.
 */
#include "runtime/native/output/PdfPrinter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace runtime::native::output {

using runtime::output::ImageView;
using runtime::output::PagePlacement;
using runtime::output::PixelLayout;
using runtime::output::PrintResult;

namespace {

// cairo wants premultiplied native-endian ARGB words; straight RGBA bytes are converted.
std::vector<std::uint8_t> toArgb32(const ImageView& image, int& stride) {
  // cairo sets the row length, which may exceed width * 4, so source and target rows are each
  // stepped by their own stride.
  stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.data + static_cast<std::size_t>(y) * image.stride;
    auto* dst = reinterpret_cast<std::uint32_t*>(out.data() + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = src + x * 4;
      if (image.layout == PixelLayout::Argb32Premultiplied) {
        std::memcpy(&dst[x], p, 4);
        continue;
      }
      std::uint32_t a = p[3];
      // Multiplies a colour by alpha, rounding to the nearest: c = 201 with a = 128 gives (25728 +
      // 127) / 255 = 101, where plain division would give 100.
      auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      dst[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
  }
  return out;
}

std::string temporaryPdf() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dressup-print-XXXXXX.pdf").string();
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  // The 4 is the length of ".pdf", which mkstemps leaves alone while it replaces the six X's
  // before it. It edits the text in place, hence the writable copy with its own ending zero.
  int fd = ::mkstemps(path.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return path.data();
}

// Draws the page; returns an empty text or what went wrong.
std::string writePdf(const std::string& path, const ImageView& image, const PagePlacement& placement,
                     double pageWidth, double pageHeight) {
  int stride = 0;
  // cairo draws from this memory without copying it, so the vector must live until picture is
  // destroyed.
  std::vector<std::uint8_t> pixels = toArgb32(image, stride);
  cairo_surface_t* picture =
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, image.width, image.height, stride);
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), pageWidth, pageHeight);
  cairo_t* cr = cairo_create(pdf);
  // A size of zero or less falls back to the image's own, one page unit per pixel. An image 300
  // pixels wide placed at width 150 is scaled by 0.5.
  double width = placement.width > 0 ? placement.width : image.width;
  double height = placement.height > 0 ? placement.height : image.height;
  // Moved before scaling, so that x and y count in page units and not in scaled pixels.
  cairo_translate(cr, placement.x, placement.y);
  cairo_scale(cr, width / image.width, height / image.height);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_show_page(cr);
  // A cairo context keeps its first error and ignores later drawing, so one check here covers the
  // calls above. It must come before the context is destroyed.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so a write error may show only now; the surface is
  // asked again afterwards.
  cairo_surface_finish(pdf);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf);
  cairo_surface_destroy(pdf);
  cairo_surface_destroy(picture);
  return status == CAIRO_STATUS_SUCCESS ? std::string() : std::string("cannot make the PDF page: ") +
                                                              cairo_status_to_string(status);
}

std::vector<std::uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

PdfPrinter::PdfPrinter(std::vector<std::string> spoolerCommand, std::shared_ptr<runtime::output::SaveDialog> keep,
                       runtime::output::PageFormat page)
    : spoolerCommand_(std::move(spoolerCommand)), keep_(std::move(keep)), page_(std::move(page)) {}

PdfPrinter::~PdfPrinter() {
  for (auto& job : jobs_) ::unlink(job.pdfPath.c_str());
}

PrintResult PdfPrinter::keep(const std::string& pdfPath, const std::string& why) {
  PrintResult result;
  // Read before the temporary file is unlinked; the file then goes whether or not keep_ can save
  // the bytes.
  std::vector<std::uint8_t> bytes = readAll(pdfPath);
  ::unlink(pdfPath.c_str());
  auto saved = keep_ ? keep_->save(bytes, kKeptName) : runtime::output::SaveResult::failed("no folder to keep it in");
  if (saved.ok()) {
    result.status = PrintResult::Status::Kept;
    result.path = saved.path;
    result.reason = why;
  } else {
    result.status = PrintResult::Status::Failed;
    result.reason = why + "; " + saved.reason;
  }
  return result;
}

PrintResult PdfPrinter::print(const ImageView& image, const PagePlacement& placement) {
  PrintResult result;
  if (!image.valid()) {
    result.reason = "no image to print";
    return result;
  }
  std::string pdf = temporaryPdf();
  if (pdf.empty()) {
    result.reason = "cannot make a temporary file for the page";
    return result;
  }
  if (std::string problem = writePdf(pdf, image, placement, page_.width, page_.height); !problem.empty()) {
    ::unlink(pdf.c_str());
    result.reason = problem;
    return result;
  }
  if (spoolerCommand_.empty()) return keep(pdf, "no print spooler");
  std::vector<std::string> argv = spoolerCommand_;
  argv.push_back(pdf);
  auto spooler = process::ChildProcess::spawn(argv, false);
  if (!spooler) return keep(pdf, "no print spooler (" + spooler.reason() + ")");
  // From here the job owns the file: poll() or the destructor removes it.
  jobs_.push_back(Job{std::move(*spooler), pdf});
  result.status = PrintResult::Status::Pending;
  return result;
}

void PdfPrinter::poll() {
  std::vector<PrintResult> ended;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (!it->spooler->poll()) {
      ++it;
      continue;
    }
    if (it->spooler->exitCode() == 0) {
      ::unlink(it->pdfPath.c_str());  // the spooler has its own copy once it has answered
      PrintResult sent;
      sent.status = PrintResult::Status::Sent;
      ended.push_back(sent);
    } else {
      ended.push_back(keep(it->pdfPath, "the print spooler refused the page"));
    }
    it = jobs_.erase(it);
  }
  // Reported once jobs_ is settled, because a handler that prints again would add to it and
  // invalidate the loop's iterator.
  for (const auto& result : ended) finished(result);
}

}  // namespace runtime::native::output
