/*
 * Checks that saves run on another thread while the caller goes on, and that their ends come back
 * through `poll`. A save answers Pending at once; the wrapped writer does the work, and the finish
 * handler hears the result during a later poll. One fake writer blocks until released, which lets
 * a test look at the state in between without depending on timing; other tests write real files
 * into a temporary folder.
 */
#include "runtime/native/output/BackgroundSaveDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "runtime/native/TempFolder.h"
#include "runtime/native/output/FolderSaveDialog.h"
#include "runtime/native/output/TurboJpegEncoder.h"

using runtime::native::output::BackgroundSaveDialog;
using runtime::native::output::FolderSaveDialog;
using runtime::output::SaveResult;
using test_support::TempFolder;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// A writer that holds every save until the test lets it go, so the test sees what the frame
// thread sees while the disk is slow.
class HeldWriter : public runtime::output::SaveDialog {
 public:
  // Blocks the saving thread, not the test. Once released, later waits return at once, so one
  // release frees all queued saves. The name `bad.jpg` selects the failure. `names` has no lock,
  // so a test should read it only when the dialog is idle.
  SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& name) override {
    release_.wait();
    names.push_back(name);
    if (name == "bad.jpg") return SaveResult::failed("disk full");
    return SaveResult::saved("/pictures/" + name);
  }
  // Call it once: a second `set_value` on the same promise throws. Without it the first save stays
  // blocked.
  void letGo() { promise_.set_value(); }
  std::vector<std::string> names;

 private:
  // Must be declared before `release_`, whose initialiser takes its future from this promise;
  // members are initialised in the order of declaration.
  std::promise<void> promise_;
  std::shared_future<void> release_{promise_.get_future().share()};
};

// Ends are delivered by `poll`, so waiting alone would not do. The time limit turns a stuck save
// into a failed expectation instead of a hanging test.
void pollUntilIdle(BackgroundSaveDialog& dialog) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (dialog.busy() && std::chrono::steady_clock::now() < deadline) {
    dialog.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(dialog.busy()) << "the saves never ended";
}

}  // namespace

TEST(BackgroundSaveDialog, AnswersAtOnceAndReportsEveryEndLaterInTheOrderAsked) {
  auto writer = std::make_shared<HeldWriter>();
  BackgroundSaveDialog dialog(writer);
  std::vector<SaveResult> ends;
  dialog.setFinishHandler([&](const SaveResult& r) { ends.push_back(r); });
  EXPECT_EQ(dialog.save(bytesOf("one"), "a.jpg").status, SaveResult::Status::Pending);
  EXPECT_EQ(dialog.save(bytesOf("two"), "bad.jpg").status, SaveResult::Status::Pending);
  EXPECT_EQ(dialog.save(bytesOf("three"), "c.jpg").status, SaveResult::Status::Pending);
  // The writer is still held, so this poll has nothing to deliver.
  dialog.poll();
  EXPECT_TRUE(ends.empty()) << "nothing is written while the disk holds the first save";
  EXPECT_TRUE(dialog.busy());
  writer->letGo();
  pollUntilIdle(dialog);
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].path, "/pictures/a.jpg");
  EXPECT_EQ(ends[1].status, SaveResult::Status::Failed);
  EXPECT_EQ(ends[1].reason, "disk full");
  EXPECT_EQ(ends[2].path, "/pictures/c.jpg");
  // The failure in the middle neither stops the queue nor changes its order.
  EXPECT_EQ(writer->names, (std::vector<std::string>{"a.jpg", "bad.jpg", "c.jpg"}));
}

TEST(BackgroundSaveDialog, ASaveInFlightAtTheEndIsWrittenWhole) {
  TempFolder dir;
  // 4 << 20 is 4,194,304 bytes, large enough that the writes are unlikely to be over when the
  // dialog is destroyed.
  std::string big(4 << 20, 'x');
  {
    // Nothing polls in this scope, so the files can be complete afterwards only if the destructor
    // waits for both saves, the queued one included.
    BackgroundSaveDialog dialog(std::make_shared<FolderSaveDialog>(dir.path()));
    for (const char* name : {"first.jpg", "second.jpg"}) dialog.save(bytesOf(big), name);
  }  // ends at once, with both saves asked for
  for (const char* name : {"first.jpg", "second.jpg"}) {
    const std::filesystem::path file = std::filesystem::path(dir.path()) / name;
    ASSERT_TRUE(std::filesystem::exists(file)) << name;
    EXPECT_EQ(std::filesystem::file_size(file), big.size()) << name;
  }
}

// Two saves in flight, asked for by two callers: each end reaches the caller that asked for it,
// though the second caller's handler is the one set when both end.
TEST(BackgroundSaveDialog, EachSaveEndsAtTheCallerThatAskedForIt) {
  auto writer = std::make_shared<HeldWriter>();
  BackgroundSaveDialog dialog(writer);
  std::vector<SaveResult> first, second;
  dialog.setFinishHandler([&](const SaveResult& r) { first.push_back(r); });
  dialog.save(bytesOf("one"), "first.jpg");
  // The writer has not been released, so the first save cannot have ended when the handler is
  // replaced. Its end must still go to the handler that was set when it was asked for.
  dialog.setFinishHandler([&](const SaveResult& r) { second.push_back(r); });
  dialog.save(bytesOf("two"), "bad.jpg");
  writer->letGo();
  pollUntilIdle(dialog);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].path, "/pictures/first.jpg");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].reason, "disk full");
}

namespace {
class FailingEncoder : public runtime::output::JpegEncoder {
 public:
  // Empty bytes with an error text are how an encoder reports failure; the text should come back
  // as the reason of the save.
  runtime::output::JpegResult encode(const runtime::output::ImageView&, int) override { return {{}, "out of memory"}; }
};
}  // namespace

TEST(BackgroundSaveDialog, PicturesAreEncodedOffTheFrameAndAFailedEncodingEndsAsAFailedSave) {
  TempFolder dir;
  BackgroundSaveDialog dialog(std::make_shared<FolderSaveDialog>(dir.path()));
  // 16 by 8 pixels of opaque red, one 32-bit word each with alpha in the top byte.
  runtime::output::PictureData red{std::vector<std::uint32_t>(16 * 8, 0xFFFF0000u), 16, 8};
  auto encoder = std::make_shared<runtime::native::output::TurboJpegEncoder>();
  std::vector<SaveResult> ends;
  dialog.setFinishHandler([&](const SaveResult& r) { ends.push_back(r); });
  EXPECT_EQ(dialog.savePicture(red, 85, encoder, "red.jpg").status, SaveResult::Status::Pending);
  EXPECT_EQ(dialog.savePicture(red, 85, std::make_shared<FailingEncoder>(), "lost.jpg").status,
            SaveResult::Status::Pending);
  pollUntilIdle(dialog);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].status, SaveResult::Status::Saved) << ends[0].reason;
  // Reads the file from disk, as a Saved status alone would not show that the encoded bytes were
  // written. A JPEG starts with the bytes FF D8.
  std::ifstream in(ends[0].path, std::ios::binary);
  std::string head(2, '\0');
  in.read(head.data(), 2);
  EXPECT_EQ(head, "\xFF\xD8") << "a JPEG";
  EXPECT_EQ(ends[1].status, SaveResult::Status::Failed);
  EXPECT_EQ(ends[1].reason, "out of memory");
  // The failed encoding must stop before the writer, or an empty picture would be left behind.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "lost.jpg"));
}
