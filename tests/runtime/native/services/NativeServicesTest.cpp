/*
 * Builds the whole set of native services from options and uses them to see which implementations
 * were chosen. A headless set saves into a folder, logs addresses and stays offline, while a
 * desktop set runs a browser command and has a real HTTP client. Saving and opening an address
 * finish later than the call that starts them, so the tests must keep polling or delivering until
 * the work is done.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime/native/TempFolder.h"
#include "runtime/native/net/CurlHttpClient.h"
#include "runtime/native/net/SpawnUrlOpener.h"
#include "runtime/native/output/FolderSaveDialog.h"
#include "runtime/native/output/PdfPrinter.h"
#include "runtime/native/output/TurboJpegEncoder.h"
#include "runtime/native/services/NativeServices.h"
#include "runtime/net/OfflineHttpClient.h"
#include "runtime/net/UrlLogOpener.h"

using runtime::native::services::NativeServiceOptions;
using runtime::native::services::NativeServices;
using test_support::TempFolder;

namespace {

// Saves a small file through the dialog and waits for its end: it must land in `folder`.
void expectSavedInto(runtime::output::SaveDialog& dialog, const std::string& folder) {
  runtime::output::SaveResult saved;
  dialog.setFinishHandler([&](const runtime::output::SaveResult& r) { saved = r; });
  // The call only starts the save; the result reaches the handler during a later poll().
  EXPECT_EQ(dialog.save({'j', 'p', 'g'}, "Party.jpg").status, runtime::output::SaveResult::Status::Pending);
  // At most 1000 rounds of 5 ms, about five seconds, so a save that never ends fails the checks
  // below instead of hanging the run.
  for (int i = 0; i < 1000 && dialog.busy(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    dialog.poll();
  }
  EXPECT_EQ(saved.status, runtime::output::SaveResult::Status::Saved) << saved.reason;
  EXPECT_EQ(saved.path, folder + "/Party.jpg");
}

}  // namespace

TEST(NativeServicesTest, HeadlessRunsSaveInTheSaveFolderLogAddressesAndStayOffline) {
  TempFolder dir;
  NativeServiceOptions o;
  // This folder does not exist yet; the save has to create it.
  o.saveDir = dir / "out";
  o.urlLog = dir / "urls.log";
  o.hostUrl = "file:///game/library.json";
  auto s = NativeServices::create(o);
  EXPECT_EQ(s.mixer->clocking(), runtime::sound::Mixer::Clocking::Virtual);
  EXPECT_NE(std::dynamic_pointer_cast<runtime::native::output::TurboJpegEncoder>(s.jpeg), nullptr);
  // Pictures go into the save folder, written off the frame thread and reported by a later poll.
  expectSavedInto(*s.saveDialog, dir / "out");
  // The three bytes given to the dialog arrive unchanged: it stores data and does not check that
  // it is a picture.
  EXPECT_EQ(dir.read("out/Party.jpg"), "jpg");
  EXPECT_NE(std::dynamic_pointer_cast<runtime::net::OfflineHttpClient>(s.http), nullptr);
  ASSERT_TRUE(s.urlOpener->open("https://portal.example/"));
  EXPECT_EQ(dir.read("urls.log"), "https://portal.example/\n");

  // Four opaque white pixels make a 2 x 2 picture; at 4 bytes a pixel one row takes 8 bytes, the
  // last number passed to print().
  std::vector<std::uint32_t> px(4, 0xFFFFFFFFu);
  auto printed = s.printer->print({reinterpret_cast<const std::uint8_t*>(px.data()), 2, 2, 8});
  EXPECT_EQ(printed.status, runtime::output::PrintResult::Status::Kept);
  EXPECT_EQ(printed.path, dir / "out/print.pdf");
}

TEST(NativeServicesTest, DesktopRunsUseTheBrowserCommandAndRealHttp) {
  TempFolder dir;
  NativeServiceOptions o;
  o.headless = false;
  o.audio = false;
  o.saveDir = dir.path();
  // A small script takes the browser's place and writes its first argument to "opened", which
  // shows the address was passed as one whole argument.
  o.browser = dir.script("browser", "echo \"$1\" > '" + (dir / "opened") + "'");
  auto s = NativeServices::create(o);
  EXPECT_NE(std::dynamic_pointer_cast<runtime::native::net::CurlHttpClient>(s.http), nullptr);
  ASSERT_NE(std::dynamic_pointer_cast<runtime::native::net::SpawnUrlOpener>(s.urlOpener), nullptr);
  ASSERT_TRUE(s.urlOpener->open("https://portal.example/x"));
  auto opener = std::dynamic_pointer_cast<runtime::native::net::SpawnUrlOpener>(s.urlOpener);
  // open() returns while the script may still be running. deliver() is called until no started
  // command is watched any more, for at most 500 rounds of 5 ms; reading "opened" earlier could
  // find it missing or empty.
  for (int i = 0; i < 500 && opener->watched() > 0; ++i) {
    s.deliver(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(dir.read("opened"), "https://portal.example/x\n");
  expectSavedInto(*s.saveDialog, dir.path());
}
