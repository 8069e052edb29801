/*
 * Prints a small picture through scripts that play the spooler, and follows the PDF to where it
 * ends up. A job that starts is pending until polling reports its end: sent if the spooler accepts
 * it, otherwise kept through the save dialog. When no spooler can be started, print gives the
 * final result itself, so those cases need no polling.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime/native/TempFolder.h"
#include "runtime/native/output/FolderSaveDialog.h"
#include "runtime/native/output/PdfPrinter.h"

using runtime::native::output::FolderSaveDialog;
using runtime::native::output::PdfPrinter;
using runtime::output::ImageView;
using runtime::output::PagePlacement;
using runtime::output::PixelLayout;
using runtime::output::PrintResult;
using test_support::TempFolder;

namespace {

// The row length of 160 is 40 pixels of 4 bytes. The view points into px, so the picture must
// outlive it.
struct Picture {
  std::vector<std::uint32_t> px = std::vector<std::uint32_t>(40 * 30, 0xFF3366CCu);
  ImageView view() const {
    return ImageView{reinterpret_cast<const std::uint8_t*>(px.data()), 40, 30, 160, PixelLayout::Argb32Premultiplied};
  }
};

// Call this only after print has returned Pending. The handler can be set that late because the
// end is delivered during poll.
PrintResult waitForEnd(PdfPrinter& printer) {
  PrintResult result;
  bool ended = false;
  printer.setFinishHandler([&](const PrintResult& r) {
    result = r;
    ended = true;
  });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    printer.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(ended) << "the print job never ended";
  return result;
}

// Looks at the file's head and page size only, not at the drawn picture.
bool isPdfPage(const std::string& pdf, const std::string& mediaBox) {
  return pdf.rfind("%PDF-", 0) == 0 && pdf.find("/MediaBox [ " + mediaBox + " ]") != std::string::npos;
}

}  // namespace

TEST(PdfPrinterTest, SendsTheOnePagePdfToTheSpooler) {
  TempFolder dir;
  // The stand-in spooler keeps a copy of what it was given, as lp would spool it.
  std::string lp = dir.script("lp", "echo \"$@\" > '" + (dir / "args") + "'; for f; do last=$f; done; cp \"$last\" '" +
                                        (dir / "spooled.pdf") + "'");
  auto keep = std::make_shared<FolderSaveDialog>(dir / "kept");
  PdfPrinter printer({lp, "-t", "dressup"}, keep);
  Picture picture;
  PrintResult started = printer.print(picture.view(), PagePlacement{10, 20, 400, 300});
  ASSERT_EQ(started.status, PrintResult::Status::Pending) << started.reason;
  PrintResult ended = waitForEnd(printer);
  EXPECT_EQ(ended.status, PrintResult::Status::Sent) << ended.reason;
  // A4 is 210 by 297 mm; at 72 points to the inch, 210 / 25.4 * 72 gives 595.276.
  EXPECT_TRUE(isPdfPage(dir.read("spooled.pdf"), "0 0 595.276 841.89")) << "an A4 page";
  std::string args = dir.read("args");
  ASSERT_EQ(args.rfind("-t dressup /", 0), 0u) << args;
  // The PDF's path comes after the command's own options, so what follows the prefix is the
  // temporary file.
  std::string spooledFrom = args.substr(std::string("-t dressup ").size());
  spooledFrom.pop_back();  // newline
  EXPECT_FALSE(std::filesystem::exists(spooledFrom)) << "the temporary PDF is removed";
  // The keep folder is made only when a PDF has to be kept.
  EXPECT_FALSE(std::filesystem::exists(dir / "kept"));
}

TEST(PdfPrinterTest, KeepsThePdfWhenTheSpoolerRefusesOrIsMissing) {
  TempFolder dir;
  auto keep = std::make_shared<FolderSaveDialog>(dir / "kept");
  Picture picture;

  // This spooler starts and then exits with 1, so print is still Pending and the refusal comes
  // through polling.
  PdfPrinter refusing({dir.script("lp", "echo 'lp: Error - Scheduler not responding' >&2; exit 1")}, keep);
  ASSERT_EQ(refusing.print(picture.view()).status, PrintResult::Status::Pending);
  PrintResult refused = waitForEnd(refusing);
  EXPECT_EQ(refused.status, PrintResult::Status::Kept);
  EXPECT_EQ(refused.path, dir / "kept/print.pdf");
  EXPECT_NE(refused.reason.find("refused"), std::string::npos);

  PdfPrinter missing({dir / "no-lp-here"}, keep, runtime::output::PageFormat{842, 595, "landscape"});
  PrintResult kept = missing.print(picture.view());
  EXPECT_EQ(kept.status, PrintResult::Status::Kept) << kept.reason;
  // The refused job above already took print.pdf in the same folder, so this one gets the next
  // free number.
  EXPECT_EQ(kept.path, dir / "kept/print (2).pdf");
  EXPECT_TRUE(isPdfPage(TempFolder::readFile(kept.path), "0 0 842 595"));

  // With an empty command there is no spooler to try, and the PDF goes straight to the keep
  // folder.
  PdfPrinter headless({}, keep);
  EXPECT_EQ(headless.print(picture.view()).path, dir / "kept/print (3).pdf");
  // An empty picture gives no PDF to keep, so this is a failure and not Kept.
  EXPECT_EQ(headless.print(ImageView{}).status, PrintResult::Status::Failed);
}
