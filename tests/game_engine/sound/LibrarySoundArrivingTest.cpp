/*
 * Checks what a library sound does while its file is still awaited, once the file arrives, and
 * when the file turns out to be unreadable. The files are on disk all along: ArrivingContent alone
 * decides whether one counts as arrived. Each test announces the awaited file, defines the
 * library, makes instances by class name and, where one is awaited for the sound, reports the
 * arrival, after which instances made earlier have their data too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_engine/sound/SoundTestSupport.h"
#include "runtime/content/ArrivingContent.h"

namespace game_engine::sound {
namespace {

using runtime::ArrivingContent;

// A page starts the program before the content's sounds have arrived: their symbols exist from
// the start and the sounds play once the files are there.
class LibrarySoundArriving : public testing::SoundRegistryFixture {
 protected:
  static std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/sound/" + name; }
  // Null when no class of that name is defined, or when what it creates is not a LibrarySound.
  static LibrarySoundPtr make(const std::string& class_name) {
    const runtime::Class* cls = runtime::Class::forName(class_name);
    return cls ? std::dynamic_pointer_cast<LibrarySound>(cls->create()) : nullptr;
  }
  // Defines one library sound whose file is still arriving.
  static void defineArriving(const std::string& class_name, const std::string& file) {
    runtime::SoundLibrary library;
    library.add({class_name, file});
    // Must come before defineLibrary: a file not announced as awaited is decoded at once, and the
    // sound would never be in its arriving state.
    ArrivingContent::expect({file});
    LibrarySound::defineLibrary(library);
  }
};

TEST_F(LibrarySoundArriving, InstancesMadeBeforeTheFileArrivesGetItsDataAndPlay) {
  const std::string file = fixture("beep.wav");
  defineArriving("ArrivingBeep", file);
  LibrarySoundPtr early = make("ArrivingBeep");
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->data(), nullptr);
  EXPECT_TRUE(early->arriving());
  // The sound loader registers it now, as the preloader's first frame does.
  ASSERT_TRUE(SoundManager::singleton().addSound(early, 1));

  ArrivingContent::arrived(file);
  ASSERT_NE(early->data(), nullptr);
  EXPECT_FALSE(early->arriving());
  EXPECT_GT(early->data()->lengthMs(), 0);
  EXPECT_EQ(make("ArrivingBeep")->data(), early->data());
  SoundManager::singleton().playSound("ArrivingBeep");
  auto played = SoundManager::singleton().getSound("ArrivingBeep");
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(SoundOutput::mixer().isPlaying(played->currentPlaying()));
}

TEST_F(LibrarySoundArriving, AFileThatArrivesBrokenIsAWarningAndLeavesTheSoundSilent) {
  const std::string file = (std::filesystem::temp_directory_path() / "arriving-broken.ogg").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // arrival is reported.
  std::ofstream(file) << "not a sound";
  defineArriving("ArrivingBroken", file);
  LibrarySoundPtr early = make("ArrivingBroken");
  ArrivingContent::arrived(file);
  std::filesystem::remove(file);
  EXPECT_EQ(early->data(), nullptr);
  EXPECT_FALSE(early->arriving());
  bool warned = false;
  for (const std::string& line : lines()) warned = warned || line.find("The content's sounds cannot be read:") != std::string::npos;
  EXPECT_TRUE(warned);
  EXPECT_EQ(make("ArrivingBroken")->data(), nullptr);
  EXPECT_FALSE(SoundManager::singleton().addSound(make("ArrivingBroken"), 1));
}

TEST_F(LibrarySoundArriving, AFileAlreadyThereIsDecodedAtOnce) {
  runtime::SoundLibrary library;
  library.add({"PresentTone", fixture("tone.ogg")});
  ArrivingContent::expect({fixture("beep.wav")});  // another file still arriving changes nothing here
  LibrarySound::defineLibrary(library);
  LibrarySoundPtr sound = make("PresentTone");
  ASSERT_NE(sound->data(), nullptr);
  EXPECT_FALSE(sound->arriving());
}

}  // namespace
}  // namespace game_engine::sound
