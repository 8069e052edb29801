/*
 * Defines one sound library from readable and unreadable files in a single call and checks that
 * each fault stays with its own sound. Sounds are reached by class name and a new instance is made
 * for each check, while the captured console lines show how often a fault was reported. The
 * library has to be defined before a class is looked up, and a sound added to the manager before
 * it is played by name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "game_engine/sound/SoundTestSupport.h"
#include "runtime/content/SoundLibrary.h"

namespace game_engine::sound {
namespace {

std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/sound/" + name; }

class UnreadableSound : public testing::SoundRegistryFixture {
 protected:
  // Null stands both for an unknown class and for an object of another type, so the tests assert
  // on it first.
  static LibrarySoundPtr make(const std::string& class_name) {
    const runtime::Class* cls = runtime::Class::forName(class_name);
    return cls ? std::dynamic_pointer_cast<LibrarySound>(cls->create()) : nullptr;
  }
  int linesWith(const std::string& text) {
    int n = 0;
    for (const std::string& line : lines()) n += line.find(text) != std::string::npos;
    return n;
  }
};

// One file that cannot be read (cut short, a folder, a FIFO) leaves that sound silent, named once
// with its fault; every other sound of the library, before or after it, plays.
TEST_F(UnreadableSound, LeavesOnlyItselfSilentAndIsNamedOnceWithItsFault) {
  const std::string fifo = (std::filesystem::temp_directory_path() / "unreadable-sound.fifo.wav").string();
  // A FIFO left by an earlier run would make mkfifo fail; removing a path that does not exist is
  // no error.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  runtime::SoundLibrary library;
  library.add({"UnreadableBefore", fixture("beep.wav")});
  library.add({"UnreadableCut", fixture("truncated.ogg")});
  library.add({"UnreadableFolder", fixture("")});
  library.add({"UnreadableFifo", fifo});
  library.add({"UnreadableAfter", fixture("tone.ogg")});
  LibrarySound::defineLibrary(library);
  // "is a FIFO" is expected below although the path is gone by then, so the file must be examined
  // during defineLibrary, not at first use.
  std::filesystem::remove(fifo);

  for (const char* good : {"UnreadableBefore", "UnreadableAfter"}) {
    ASSERT_NE(make(good), nullptr) << good;
    EXPECT_NE(make(good)->data(), nullptr) << good;
    EXPECT_TRUE(SoundManager::singleton().addSound(make(good), 1)) << good;
  }
  const struct {
    const char* name;
    const char* fault;
  } bad[] = {{"UnreadableCut", "truncated.ogg"}, {"UnreadableFolder", "is a directory"}, {"UnreadableFifo", "is a FIFO"}};
  for (const auto& b : bad) {
    ASSERT_NE(make(b.name), nullptr) << b.name << " is still a sound of the library";
    EXPECT_EQ(make(b.name)->data(), nullptr) << b.name;
    // Two instances of the sound exist by now; a report for each would count 2.
    EXPECT_EQ(linesWith(std::string("The sound ") + b.name + " cannot be played"), 1) << b.name;
    EXPECT_EQ(linesWith(b.fault), 1) << b.name;
  }
  SoundManager::singleton().playSound("UnreadableAfter");
  EXPECT_TRUE(SoundOutput::mixer().isPlaying(SoundManager::singleton().getSound("UnreadableAfter")->currentPlaying()));
  EXPECT_EQ(linesWith("no sound named"), 0);
}

}  // namespace
}  // namespace game_engine::sound
