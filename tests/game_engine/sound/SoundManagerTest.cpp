/*
 * Checks the sound manager and the single sounds it holds against what the mixer really plays.
 * Names lead through the manager to an ExtSound, whose currentPlaying() number is then used to ask
 * the mixer for volume, position and whether the playing still runs. Time moves only when a test
 * moves it, through passTime, stage ticks or mixed blocks, so positions can be worked out exactly.
 * The manager and the installed services are shared by the whole program: the manager tests clear
 * the first, and tests that install services of their own put the earlier ones back.
 */
#include "game_engine/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game_engine/sound/SoundTestSupport.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Services.h"

namespace game_engine::sound {
namespace {

using testing::librarySound;
using testing::passTime;

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The singleton may still hold sounds from elsewhere, so each test starts from an empty
    // manager. The lengths in ms and the volumes given below are the numbers the tests calculate
    // with.
    manager().clear();
    ASSERT_TRUE(manager().addSound(librarySound("PutItemDressup", 400), 1));
    ASSERT_TRUE(manager().addMusic(librarySound("Music", 2000), 0.6));
    ASSERT_TRUE(manager().addSound(librarySound("Click", 300), 0.2));
  }
  void TearDown() override { manager().clear(); }

  static SoundManager& manager() { return SoundManager::singleton(); }
  static runtime::sound::Mixer& mixer() { return SoundOutput::mixer(); }
  // Asks the mixer, not the sound, so that a mute shows as 0 even though the playing goes on.
  static double audibleVolume(const ExtSound& s) { return mixer().volume(s.currentPlaying()); }
  static double at(const ExtSound& s) { return mixer().positionMs(s.currentPlaying()); }
};

TEST_F(SoundManagerTest, EffectPlayedWhileOffRunsSilentlyAndIsHeardAtItsVolumeWhenSwitchedOn) {
  manager().sounds_on(false);
  manager().playSound("Click");
  auto click = manager().getSound("Click");
  ASSERT_TRUE(click->playing());
  EXPECT_TRUE(mixer().isPlaying(click->currentPlaying()));
  EXPECT_EQ(audibleVolume(*click), 0);
  // Time passes while the effect is muted. The same channel at 100 ms afterwards shows that
  // switching on only raises the volume and does not start the sound again.
  passTime(100);
  auto channel = click->currentPlaying();
  manager().sounds_on(true);
  EXPECT_EQ(click->currentPlaying(), channel);
  EXPECT_NEAR(audibleVolume(*click), 0.2, 1e-6);
  EXPECT_NEAR(at(*click), 100, 1);
}

TEST_F(SoundManagerTest, MusicSwitchedOffAndOnComesBackAtItsVolumeWhereItHadGot) {
  manager().setMusic("Music");
  auto music = manager().getMusic("Music");
  passTime(500);
  manager().music_on(false);
  EXPECT_EQ(audibleVolume(*music), 0);
  // The track runs on in silence: 500 ms heard and 300 ms muted put it at 800 ms when it comes
  // back.
  passTime(300);
  EXPECT_TRUE(mixer().isPlaying(music->currentPlaying()));
  manager().music_on(true);
  EXPECT_NEAR(audibleVolume(*music), 0.6, 1e-6);
  EXPECT_NEAR(at(*music), 800, 1);
}

TEST_F(SoundManagerTest, WritingTheCurrentMusicDoesNotRestartIt) {
  manager().setMusic("Music");
  auto music = manager().getMusic("Music");
  passTime(700);
  auto channel = music->currentPlaying();
  manager().setMusic("Music");
  EXPECT_EQ(music->currentPlaying(), channel);
  EXPECT_NEAR(at(*music), 700, 1);
  // An unknown name is ignored and leaves the current track in place.
  manager().setMusic("NoSuchTrack");
  EXPECT_EQ(manager().music(), "Music");
}

TEST_F(SoundManagerTest, AnotherTrackStopsTheCurrentOneAndIsMutedWhileMusicIsOff) {
  manager().setMusic("Music");
  auto first = manager().getMusic("Music");
  // Added without a volume, the track gets 1.
  ASSERT_TRUE(manager().addMusic(librarySound("MusicTwo", 1000)));
  EXPECT_EQ(manager().getMusic("MusicTwo")->volume(), 1);
  manager().music_on(false);
  manager().setMusic("MusicTwo");
  auto second = manager().getMusic("MusicTwo");
  EXPECT_FALSE(first->playing());
  EXPECT_FALSE(mixer().isPlaying(first->currentPlaying()));
  EXPECT_TRUE(second->playing());
  EXPECT_EQ(audibleVolume(*second), 0);
  EXPECT_EQ(manager().music(), "MusicTwo");
}

TEST_F(SoundManagerTest, MusicLoopsAndEffectsStopWithoutTouchingIt) {
  manager().setMusic("Music");
  manager().playSound("Click");
  manager().stopAllSounds();
  EXPECT_FALSE(manager().getSound("Click")->playing());
  // The track lasts 2000 ms, so 2100 ms bring it 100 ms into its second pass.
  passTime(2100);
  auto music = manager().getMusic("Music");
  EXPECT_TRUE(music->playing());
  EXPECT_NEAR(at(*music), 100, 1);  // went on from the beginning at its end, without a gap
  EXPECT_NEAR(audibleVolume(*music), 0.6, 1e-6);
}

TEST_F(SoundManagerTest, PlayingAgainRestartsFromTheBeginningWithoutOverlap) {
  manager().playSound("Click");
  auto click = manager().getSound("Click");
  auto first = click->currentPlaying();
  passTime(100);
  manager().playSound("Click");
  // A restart takes a new channel, so a number kept from before the call no longer refers to what
  // is heard.
  EXPECT_NE(click->currentPlaying(), first);
  EXPECT_FALSE(mixer().isPlaying(first));
  EXPECT_NEAR(at(*click), 0, 1);
}

TEST_F(SoundManagerTest, WithOverlapTheEarlierPlayingGoesOn) {
  manager().playSound("Click", -1, true);
  auto click = manager().getSound("Click");
  auto first = click->currentPlaying();
  passTime(100);
  manager().playSound("Click", -1, true);
  EXPECT_TRUE(mixer().isPlaying(first));
  // The end of the earlier playing does not end the newest one.
  passTime(250);
  EXPECT_TRUE(click->playing());
}

TEST_F(SoundManagerTest, UnregisteredNamesDoNothingAndMusicIsNotAnEffect) {
  manager().playSound("Hover");
  manager().loopSound("Unlock");
  EXPECT_FALSE(manager().isRegistered("Hover"));
  EXPECT_EQ(manager().getSound("Hover"), nullptr);
  // isRegistered looks among the effects alone; a music track is found through getMusic.
  EXPECT_FALSE(manager().isRegistered("Music"));
  EXPECT_TRUE(manager().isRegistered("Click"));
}

TEST_F(SoundManagerTest, AddingRefusesMissingSoundsAndASecondOfTheSameNameReplacesTheFirst) {
  EXPECT_FALSE(manager().addSound(nullptr));
  EXPECT_FALSE(manager().addSound(std::make_shared<LibrarySound>()));
  auto old = manager().getSound("Click");
  // The refused 5 does not bring back the 0.2 of the replaced sound either: the new one starts at
  // 1.
  EXPECT_TRUE(manager().addSound(librarySound("Click", 300), 5));  // volume ignored
  EXPECT_NE(manager().getSound("Click"), old);
  EXPECT_EQ(manager().getSound("Click")->volume(), 1);
}

TEST_F(SoundManagerTest, LoopSoundRestartsAtItsEndUntilStopped) {
  manager().loopSound("Click");
  auto click = manager().getSound("Click");
  auto first = click->currentPlaying();
  passTime(310);
  EXPECT_TRUE(click->playing());
  // The mixer wrapped the same playing to the beginning at 300 ms: no restart, no gap.
  EXPECT_EQ(click->currentPlaying(), first);
  EXPECT_NEAR(at(*click), 10, 1);
  EXPECT_EQ(click->position(), 0);  // a pass's end still brings the next play's start back to 0
  passTime(300);
  EXPECT_TRUE(click->playing());
  EXPECT_TRUE(click->loop());
  manager().stopAllSounds();
  EXPECT_FALSE(click->playing());
  EXPECT_FALSE(click->loop());  // the loop of that play was undone
}

TEST_F(SoundManagerTest, MuteSwitchesLeaveTheFlagsAlone) {
  manager().setMusic("Music");
  manager().sounds_on(false);
  // Unmuting has no effect while the switch is off; otherwise effects would be heard although the
  // player has turned them off. The same holds for music below.
  manager().unMuteSounds();
  EXPECT_TRUE(manager().getSound("Click")->mute());
  manager().sounds_on(true);
  manager().muteSounds();
  EXPECT_TRUE(manager().sounds_on());
  EXPECT_TRUE(manager().getSound("Click")->mute());
  manager().unMuteSounds();
  EXPECT_NEAR(manager().getSound("Click")->volume(), 0.2, 1e-9);
  manager().music_on(false);
  manager().unMuteMusic();
  EXPECT_TRUE(manager().getMusic("Music")->mute());
  manager().music_on(true);
  manager().muteMusic();
  EXPECT_TRUE(manager().music_on());
  manager().unMuteMusic();
  EXPECT_NEAR(manager().getMusic("Music")->volume(), 0.6, 1e-9);
}

TEST_F(SoundManagerTest, EndNoticesArriveThroughTheFrameLoop) {
  // The stage's tick drives the installed services itself.
  auto stage = runtime::Stage::create(1024, 768, 30);
  manager().playSound("Click");
  auto click = manager().getSound("Click");
  // Click lasts 300 ms, so its end falls between the two checks. passTime is not used: the stage's
  // ticks alone must move the mixer and deliver the end notice.
  for (int i = 0; i < 8; ++i) stage->tick();  // 267 ms
  EXPECT_TRUE(click->playing());
  for (int i = 0; i < 2; ++i) stage->tick();  // 333 ms
  EXPECT_FALSE(click->playing());
}

// ---- one sound ----

class ExtSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { sound = runtime::make<ExtSound>(librarySound("Tone", 1000)); }
  // Asked anew on each call, so after a test installs other services this gives their mixer.
  static runtime::sound::Mixer& mixer() { return SoundOutput::mixer(); }
  ExtSoundPtr sound;
};

TEST_F(ExtSoundTest, PauseThenPlayResumesAndStopThenPlayStartsAtTheBeginning) {
  sound->play();
  passTime(120);
  sound->pause();
  EXPECT_TRUE(sound->paused());
  EXPECT_FALSE(sound->playing());
  EXPECT_NEAR(sound->position(), 120, 1);
  passTime(200);
  // The mixer has moved on by 200 ms since the first pause. Taking the position again here would
  // lose the place at 120 ms.
  sound->pause();  // a second pause keeps the place
  EXPECT_NEAR(sound->position(), 120, 1);
  sound->play();
  EXPECT_TRUE(sound->playing());
  EXPECT_FALSE(sound->paused());
  EXPECT_NEAR(mixer().positionMs(sound->currentPlaying()), 120, 1);
  passTime(100);
  sound->stop();
  EXPECT_EQ(sound->position(), 0);
  sound->play();
  EXPECT_NEAR(mixer().positionMs(sound->currentPlaying()), 0, 1);
}

TEST_F(ExtSoundTest, StopAndPauseBeforeAnyPlayDoNothing) {
  sound->pause();
  EXPECT_FALSE(sound->paused());
  sound->stop();
  EXPECT_FALSE(sound->playing());
  // 0 stands for no playing yet.
  EXPECT_EQ(sound->currentPlaying(), 0u);
}

TEST_F(ExtSoundTest, PropertiesOfAPlayComeBackWhenThatPlayingEnds) {
  sound->setVolume(0.8);
  sound->play();
  passTime(300);
  // The properties are volume, loop and overlap, in that order; an empty Value leaves that setting
  // as it is. The volume of 0.3 lasts for this playing alone, and the stored 0.8 returns at its
  // end.
  sound->play(ExtSound::Properties{0.3, runtime::Value(), runtime::Value()});
  EXPECT_NEAR(mixer().volume(sound->currentPlaying()), 0.3, 1e-6);
  EXPECT_NEAR(mixer().positionMs(sound->currentPlaying()), 0, 1);
  // The restart was from 0, so the 1000 ms tone is over after 1010 ms, whatever had been played
  // before.
  passTime(1010);
  EXPECT_FALSE(sound->playing());
  EXPECT_NEAR(sound->volume(), 0.8, 1e-9);
}

TEST_F(ExtSoundTest, InvalidPropertiesAreSkipped) {
  sound->setVolume(0.5);
  sound->play(ExtSound::Properties{runtime::Value("loud"), runtime::Value(1), runtime::Value(true)});
  EXPECT_EQ(sound->volume(), 0.5);
  EXPECT_FALSE(sound->loop());  // 1 is not a boolean
  // Each property is judged by itself: the text and the number are skipped, while the valid
  // overlap is still taken.
  EXPECT_TRUE(sound->overlap());
  sound->stop();
  EXPECT_FALSE(sound->overlap());
  // Stored values are put back once. A second stop has nothing to restore and must not switch
  // overlap on again.
  sound->stop();  // the stored values stay stored
  EXPECT_FALSE(sound->overlap());
}

TEST_F(ExtSoundTest, VolumeTakesOnlyNumbersFromZeroToOneAndMuteGoesBackToIt) {
  sound->setVolume(0.4);
  sound->setVolume(-0.1);
  sound->setVolume(1.5);
  // NaN has to be turned away too, although it is neither below 0 nor above 1.
  sound->setVolume(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(sound->volume(), 0.4);
  sound->play();
  sound->setMute(true);
  EXPECT_TRUE(sound->mute());
  EXPECT_EQ(mixer().volume(sound->currentPlaying()), 0);
  // Were the volume stored again here, the one to go back to would become 0 and the sound would
  // stay silent after unmuting. setVolume(0) called twice does exactly that, as the table in the
  // next test has it.
  sound->setMute(true);  // already muted: nothing changes
  sound->setMute(false);
  EXPECT_NEAR(mixer().volume(sound->currentPlaying()), 0.4, 1e-6);
  sound->setVolume(1);
  EXPECT_NEAR(mixer().volume(sound->currentPlaying()), 1, 1e-6);
}

// Setting the volume to 0 takes the volume it had just before as the one to go back to, also
// when that volume was 0 already: unmuting then stays silent.
TEST_F(ExtSoundTest, EverySettingToZeroTakesThePreviousVolumeAsTheOneToGoBackTo) {
  struct Case {
    const char* what;
    std::vector<double> volumes;
    double unmuted;
  };
  const std::vector<Case> cases = {
      {"one mute", {0.4, 0}, 0.4},
      {"0 twice", {0.4, 0, 0}, 0},
      {"0 again after another volume", {0.4, 0, 0.7, 0}, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh sound for each case, since the volume to go back to would otherwise carry over from
    // the case before.
    sound = runtime::make<ExtSound>(librarySound("Tone", 1000));
    sound->play();
    for (double v : c.volumes) sound->setVolume(v);
    ASSERT_TRUE(sound->mute());
    sound->setMute(false);
    EXPECT_NEAR(sound->volume(), c.unmuted, 1e-9);
    EXPECT_NEAR(mixer().volume(sound->currentPlaying()), c.unmuted, 1e-6);
  }
}

}  // namespace
}  // namespace game_engine::sound

namespace game_engine::sound {
namespace {

TEST_F(ExtSoundTest, ASoundStopsOnlyTheMixerItPlaysOnNotOneInstalledLater) {
  // Kept so that the services shared with the other tests can be put back at the end.
  runtime::services::Services before = runtime::services::Services::current();
  auto first = std::make_shared<runtime::sound::Mixer>(runtime::sound::Mixer::Clocking::Virtual);
  auto services = runtime::services::Services::headless();
  services.mixer = first;
  runtime::services::Services::install(services);
  sound->play();
  ASSERT_TRUE(first->isPlaying(sound->currentPlaying()));

  // New services: their fresh mixer numbers its channels from the start again.
  services.mixer = std::make_shared<runtime::sound::Mixer>(runtime::sound::Mixer::Clocking::Virtual);
  runtime::services::Services::install(services);
  // Drops the test's own hold on the first mixer, after the install above has replaced the
  // services that shared it.
  first.reset();
  auto other = runtime::make<ExtSound>(librarySound("OtherTone", 1000));
  other->play();
  ASSERT_EQ(other->currentPlaying(), sound->currentPlaying()) << "the fault needs the two channel numbers to meet";
  // Both calls are made with a channel number that now belongs to `other` on the new mixer. Passed
  // on by number alone, they would set that sound to 0.5 and then stop it; it must still play at
  // volume 1.
  sound->setVolume(0.5);
  sound->stop();
  sound.reset();  // its mixer is gone: the destructor has nothing to stop
  EXPECT_TRUE(mixer().isPlaying(other->currentPlaying()));
  EXPECT_EQ(mixer().volume(other->currentPlaying()), 1);
  runtime::services::Services::install(before);
}

// A looping sound is heard on the audio device as its samples over and over, with its playing,
// its channel and its next start kept through every pass; a stop silences it in the next block.
TEST_F(ExtSoundTest, ALoopIsHeardWithoutAGapAndKeepsItsPlayingThroughThePasses) {
  runtime::services::Services before = runtime::services::Services::current();
  auto services = runtime::services::Services::headless();
  services.mixer = std::make_shared<runtime::sound::Mixer>(runtime::sound::Mixer::Clocking::Device);
  runtime::services::Services::install(services);
  std::vector<float> samples;
  // Left and right alternate, so 600 values make 300 frames. Neighbouring frames differ, and the
  // pattern does not fit evenly into 300, so a frame lost or repeated where the loop wraps shows
  // up in the comparison.
  for (int i = 0; i < 2 * 300; ++i) samples.push_back(static_cast<float>(i % 97) / 128.0f - 0.3f);
  auto data = runtime::sound::SoundData::fromSamples(samples, 2, runtime::sound::SoundData::kRate);
  auto looped = runtime::make<ExtSound>(
      std::static_pointer_cast<LibrarySound>(LibrarySound::defineSymbol("LoopedTone", data).create()));
  looped->setLoop(true);
  looped->play();
  auto channel = looped->currentPlaying();
  std::vector<float> block(2 * 128);
  // Counts frames, not values. Ten blocks of 128 make 1280 frames, a little over four passes. The
  // wraps fall inside blocks: in the third one, frame 256 + 44 = 300 must be sample frame 0 again.
  for (std::size_t mixed = 0; mixed < 4 * 300; mixed += 128) {
    mixer().mix(block.data(), 128);
    for (std::size_t f = 0; f < 128; ++f) {
      const std::size_t at = (mixed + f) % data->frames();
      ASSERT_EQ(block[2 * f], data->left(at)) << "output frame " << mixed + f;
      ASSERT_EQ(block[2 * f + 1], data->right(at)) << "output frame " << mixed + f;
    }
    // End notices are delivered by this call, so it runs after each block to show that a finished
    // pass does not end or restart the sound.
    mixer().deliverEnded();
    ASSERT_TRUE(looped->playing());
    ASSERT_EQ(looped->currentPlaying(), channel);
  }
  EXPECT_EQ(looped->position(), 0);
  looped->stop();
  mixer().mix(block.data(), 128);
  // The loop stood at frame 1280 % 300 = 80, whose left sample is about 0.19, so an exact 0 at the
  // first value means silence at once.
  EXPECT_EQ(block[0], 0.0f);
  EXPECT_FALSE(mixer().isPlaying(channel));
  runtime::services::Services::install(before);
}

// A loop switched off while it plays ends at its next end, as does a looping sound played once
// with loop false; the replaced loop comes back when that play ends. An overlapped earlier
// playing plays out its pass and ends while the newest one loops on.
TEST_F(ExtSoundTest, ALoopSwitchedOffEndsAtItsNextEndAndOverlappedPlayingsStopLooping) {
  sound->setLoop(true);
  sound->play();
  passTime(1500);
  EXPECT_TRUE(sound->playing());
  sound->setLoop(false);
  // 1500 + 450 = 1950 ms is still within the second pass of the 1000 ms tone; the next 100 ms
  // cross its end at 2000 ms.
  passTime(450);
  EXPECT_TRUE(sound->playing());
  passTime(100);
  EXPECT_FALSE(sound->playing());

  sound->setLoop(true);
  sound->play();
  passTime(300);
  // Only loop is given, as false. It holds for this one play, after which the stored true comes
  // back.
  sound->play(ExtSound::Properties{runtime::Value(), runtime::Value(false), runtime::Value()});
  EXPECT_FALSE(sound->loop());
  passTime(1010);
  EXPECT_FALSE(sound->playing());
  EXPECT_FALSE(mixer().isPlaying(sound->currentPlaying()));
  EXPECT_TRUE(sound->loop());

  sound->play(ExtSound::Properties{runtime::Value(), runtime::Value(), runtime::Value(true)});
  auto earlier = sound->currentPlaying();
  passTime(500);
  // A plain play: the overlap set by the play before is still in force, as that playing has not
  // ended.
  sound->play();
  auto newest = sound->currentPlaying();
  // The earlier playing is now at 1020 ms, past the end of its pass, and the newest at 520 ms.
  // Another 1000 ms take the newest through its own end, which it must survive on the same
  // channel.
  passTime(520);
  EXPECT_FALSE(mixer().isPlaying(earlier));
  EXPECT_TRUE(mixer().isPlaying(newest));
  passTime(1000);
  EXPECT_TRUE(sound->playing());
  EXPECT_EQ(sound->currentPlaying(), newest);
  sound->stop();
}

TEST(LibrarySound, TheContentsSoundsAreDecodedOnceAndMadeByTheirClassName) {
  runtime::SoundLibrary library;
  library.add({"LibraryBeep", std::string(TEST_FIXTURES_DIR) + "/sound/beep.wav"});
  LibrarySound::defineLibrary(library);
  const runtime::Class* cls = runtime::Class::forName("LibraryBeep");
  ASSERT_NE(cls, nullptr);
  auto a = std::dynamic_pointer_cast<LibrarySound>(cls->create());
  auto b = std::dynamic_pointer_cast<LibrarySound>(cls->create());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SoundManager::nameOf(*a), "LibraryBeep");
  ASSERT_NE(a->data(), nullptr);
  EXPECT_GT(a->data()->lengthMs(), 0);
  // Both instances point to the same decoded data, so making another costs no second decoding.
  EXPECT_EQ(a->data(), b->data());
}

}  // namespace
}  // namespace game_engine::sound
