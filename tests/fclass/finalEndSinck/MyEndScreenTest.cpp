#include "fclass/finalEndSinck/MyEndScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fclass/bodies/DressUpBody.h"
#include "fclass/bodies/ReplaceBodyDressUp.h"
#include "fclass/finalEndSinck/MyPulseThumb.h"
#include "fclass/finalEndSinck/SaveFeedback.h"
#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/buttons/SaveButton.h"
#include "game_engine/error/ConsoleAndExitFixture.h"
#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/units/UnitFixtures.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/TextField.h"
#include "runtime/output/JpegEncoder.h"
#include "runtime/output/SaveDialog.h"
#include "runtime/services/Services.h"

namespace fclass::finalEndSinck {
namespace {

using game_engine::events::GameEvent;
using game_engine::events::GameEventUnitDoneParameter;
using game_engine::global::Globals;
using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;
namespace out = runtime::output;

// Hands back a fixed result whatever the image, since these tests look at the names and the
// visible children, not at pixels.
class FakeJpeg : public out::JpegEncoder {
 public:
  out::JpegResult encode(const out::ImageView&, int) override { return {{0xFF, 0xD8, 0xFF, 0xD9}, {}}; }
};

// Records every save offered to the player and what the screen showed at that moment.
class RecordingSaveDialog : public out::SaveDialog {
 public:
  out::SaveResult save(const std::vector<std::uint8_t>&, const std::string& name) override {
    // The name is kept and the callback run before the outcome is chosen, so failing and pending
    // saves are recorded too.
    names.push_back(name);
    if (on_save) on_save();
    // Either flag leaves the save open until answer() is called, and fail then has no effect.
    if (chooser || writer) return out::SaveResult::pending();
    return fail ? out::SaveResult::failed("the disk is full") : out::SaveResult::saved("/pictures/" + name);
  }
  // How a pending save ended, reported later as a desktop chooser or a background writer does.
  void answer(const out::SaveResult& result) { finished(finishHandler(), result); }
  // This is what tells the two pending kinds apart for the screen: with a chooser the player may
  // still cancel, with a writer the picture is already on its way.
  bool asksThePlayer() const override { return chooser; }
  std::vector<std::string> names;
  std::function<void()> on_save;
  bool fail = false;
  bool chooser = false;  // pending until the player answers
  bool writer = false;   // pending while the picture is written
};

const runtime::Class& movie() { return game_engine::testing::TestMovieButton::classInfo(); }

const runtime::Class& saveFeedback() {
  // Held in a static, so the symbol is made once under its name and shared by the tests.
  static const runtime::Class& c = symbol<SaveFeedback>(
      "tests.end::SaveFeedback_", scene({Placed{&runtime::Clip::classInfo(), "save_flash", 0, 0},
                                         Placed{&runtime::Clip::classInfo(), "saved_mark", 400, 300}}));
  return c;
}

// The end screen as authored, with the save button of the given class at (0, 0) and the back
// button at (200, 0).
const runtime::Class& endScreen(const runtime::Class& save_button, const std::string& symbol_name) {
  // The unit 5 of the placeholder is the number under which show() hands in the dressed body. The
  // false on facebook_button makes it start hidden, which lets a test see that a save leaves it
  // visible. Callers keep the result in a static and give each variant a name of its own.
  return symbol<MyEndScreen>(
      symbol_name,
      scene({Placed{&runtime::TextField::classInfo(), "textUsed", 0, 300},
             Placed{&bodies::ReplaceBodyDressUp::classInfo(), "char", 500, 200, {{"unit", 5}}},
             Placed{&save_button, "save_button", 0, 0},
             Placed{&movie(), "gobacktounit", 200, 0},
             Placed{&movie(), "facebook_button", 400, 0, {}, false},
             Placed{&movie(), "logo_button", 600, 0},
             Placed{&runtime::Clip::classInfo(), "thumb1", 0, 500},
             Placed{&runtime::Clip::classInfo(), "Music", 0, 600},
             Placed{&runtime::Clip::classInfo(), "interfata", 0, 700},
             Placed{&runtime::Clip::classInfo(), "interfata_saveI", 0, 650},
             Placed{&runtime::Clip::classInfo(), "decor", 0, 400},
             Placed{&saveFeedback(), "save_feedback", 0, 0}}));
}

const runtime::Class& plainEndScreen() {
  static const runtime::Class& c = endScreen(movie(), "tests.end::EndScreen_");
  return c;
}

// The children of the screen above that must be hidden while the picture is taken.
const std::vector<std::string> kListedHere = {"facebook_button", "save_button", "thumb1", "Music", "interfata",
                                              "gobacktounit"};
// These must stay in the picture. The name interfata_saveI begins with the hidden interfata, so
// the screen has to match whole names. The save_feedback child is in neither list, as it has tests
// of its own.
const std::vector<std::string> kKeptInPicture = {"textUsed", "char", "logo_button", "interfata_saveI", "decor"};

class MyEndScreenTest : public tests::error::ConsoleAndExitFixture {
 protected:
  void SetUp() override {
    ConsoleAndExitFixture::SetUp();
    // Without virtual time the length of a flash or pulse would depend on how fast the test runs.
    runtime::Clock::useVirtualTime(true);
    // Globals are shared by the whole process, so a name stored by one test would show up in the
    // next; TearDown clears them again.
    Globals::reset();
    game_engine::testing::registerButtonSounds();
    auto services = runtime::services::Services::headless();
    services.jpeg = std::make_shared<FakeJpeg>();
    // The fixture keeps its own pointer to the dialog, to steer it and read it after the services
    // have taken theirs.
    dialog = std::make_shared<RecordingSaveDialog>();
    services.saveDialog = dialog;
    runtime::services::Services::install(std::move(services));
    // The drawer does nothing: a save goes through all its steps without a renderer. TearDown
    // takes it out again.
    runtime::BitmapData::setDrawer([](runtime::BitmapData&, const runtime::DisplayObject&, const runtime::Matrix&,
                                      const runtime::ColorTransform*, bool) {});
    auto info = runtime::make<game_engine::info::GameInfo>();
    // The two names differ on purpose of the check: a file called "Baby Party.jpg" proves that the
    // game name was used and not the save name.
    info->game_name(runtime::Value(std::string("Baby Party")));
    info->save_name(runtime::Value(std::string("engine picture")));
    Globals::addObject(runtime::Value(info), Globals::GAME_INFO);
  }
  void TearDown() override {
    // What SetUp put into process-wide places is undone before the base class ends its own part,
    // the reverse of the order in SetUp.
    runtime::BitmapData::setDrawer(nullptr);
    runtime::services::Services::install(runtime::services::Services::headless());
    Globals::reset();
    ConsoleAndExitFixture::TearDown();
  }

  void show(const runtime::Class& screen_class = plainEndScreen()) {
    // The kept body carries the placeholder's instance name, so tests can look up "char" and see
    // which of the two they get.
    kept = runtime::make<bodies::DressUpBody>();
    kept->setName("char");
    // The transition number 3 given here is the one expected back in the request to leave the
    // screen.
    g = game_engine::testing::placeScreen(screen_class, {{"transition_no", 3}}, {{5, kept}});
    screen = g.screen<MyEndScreen>();
    // One frame runs before the cover is reported gone; tests click after both.
    g.stage->tick();
    g.game->coverGone();
  }
  void clickAt(double x, double y) {
    // The press lands where the pointer was last moved. With the buttons of endScreen, (20, 20)
    // hits the save button at (0, 0) and (220, 20) the back button at (200, 0).
    g.stage->pointerMove(x, y);
    g.stage->pointerDown();
    g.stage->pointerUp();
  }
  std::string fieldText() const {
    return std::dynamic_pointer_cast<runtime::TextField>(screen->getChildByName("textUsed"))->text();
  }
  std::map<std::string, bool> visibility() const {
    std::map<std::string, bool> seen;
    // This reads the flags of the direct children alone, so what happens inside save_feedback has
    // to be asked of that clip.
    for (const auto& child : screen->children()) seen[child->name()] = child->visible();
    return seen;
  }

  std::shared_ptr<RecordingSaveDialog> dialog;
  std::shared_ptr<bodies::DressUpBody> kept;
  game_engine::testing::GameWithScreen g;
  std::shared_ptr<MyEndScreen> screen;
};

TEST_F(MyEndScreenTest, ShowsTheStoredNameOrNothing) {
  struct Case {
    const char* what;
    runtime::Value stored;
    std::string shown;
  } cases[] = {{"three letters", runtime::Value(std::string("mia")), "mia"},
               {"ten letters", runtime::Value(std::string("abcdefghij")), "abcdefghij"},
               {"empty", runtime::Value(std::string()), ""},
               {"story never passed", runtime::Value(), ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The loop shares one fixture, so the name stored by the case before is cleared and the screen
    // is built anew.
    Globals::reset();
    // An undefined value stands for a name that was never stored, which is a different case from a
    // stored empty one.
    if (!c.stored.isUndefined()) Globals::addObject(c.stored, "baby_name", true);
    show();
    EXPECT_EQ(fieldText(), c.shown);
  }
}

TEST_F(MyEndScreenTest, TheKeptDressedBodyStandsInThePlaceholdersPlace) {
  show();
  // Pointers are compared: the very body that was dressed must stand there, at the placeholder's
  // (500, 200), not a copy of it.
  EXPECT_EQ(screen->getChildByName("char"), kept);
  EXPECT_EQ(kept->x(), 500);
  EXPECT_EQ(kept->y(), 200);
}

TEST_F(MyEndScreenTest, OneClickOnSaveGivesOnePictureUnderTheGameNameWithoutTheListedChildren) {
  show();
  std::map<std::string, bool> during;
  // The callback runs inside the save, the one moment when the listed children are hidden; after
  // the click they are back.
  dialog->on_save = [&] { during = visibility(); };
  clickAt(20, 20);

  EXPECT_EQ(dialog->names, (std::vector<std::string>{"Baby Party.jpg"}));
  EXPECT_TRUE(g.game->of(GameEvent::UNIT_OUTPUT).empty()) << "the engine's save is not asked for as well";
  for (const auto& name : kListedHere) EXPECT_FALSE(during[name]) << name << " is in the picture";
  for (const auto& name : kKeptInPicture) EXPECT_TRUE(during[name]) << name << " is not in the picture";
  // Afterwards every listed child is visible, also the one hidden before the save.
  for (const auto& [name, visible] : visibility()) EXPECT_TRUE(visible) << name;

  // Twenty ticks are enough for the flash to end; a click during the flash would be dropped as a
  // double tap.
  for (int i = 0; i < 20; ++i) g.stage->tick();  // past the flash: no double tap
  clickAt(20, 20);
  EXPECT_EQ(dialog->names.size(), 2u) << "the save button saves again on the next click";
}

TEST_F(MyEndScreenTest, ASmartSaveButtonAlsoGivesOnePicturePerClick) {
  // The engine's own save button takes the place of the plain one, to show that its click does not
  // lead to a second save or an output request.
  static const runtime::Class& with_smart_button =
      endScreen(game_engine::testing::buttonSymbol<game_engine::buttons::SaveButton>("Save"), "tests.end::SmartEndScreen_");
  show(with_smart_button);
  clickAt(20, 20);
  EXPECT_EQ(dialog->names, (std::vector<std::string>{"Baby Party.jpg"}));
  EXPECT_TRUE(g.game->of(GameEvent::UNIT_OUTPUT).empty());
}

// The flash and the saved mark come after the picture is drawn, and go before the next one.
TEST_F(MyEndScreenTest, ASaveFlashesAndShowsTheSavedMarkAfterThePictureNeverInIt) {
  show();
  auto feedback = std::dynamic_pointer_cast<SaveFeedback>(screen->getChildByName("save_feedback"));
  ASSERT_NE(feedback, nullptr);
  EXPECT_FALSE(feedback->showing());
  std::vector<bool> showing_during;
  // Noted at the moment of saving, one entry per picture, and compared at the end of the test.
  dialog->on_save = [&] { showing_during.push_back(feedback->showing()); };
  clickAt(20, 20);
  EXPECT_TRUE(feedback->getChildByName("save_flash")->visible());
  EXPECT_TRUE(feedback->getChildByName("saved_mark")->visible());
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(), "[Output] Picture saved: /pictures/Baby Party.jpg");
  for (int i = 0; i < 5; ++i) g.stage->tick();
  clickAt(20, 20);  // a double tap: the first flash still shows
  EXPECT_EQ(dialog->names.size(), 1u) << "a double tap keeps one picture";
  // With the five ticks before the double tap this makes 20 since the first press: the flash is
  // over but the mark is not.
  for (int i = 0; i < 15; ++i) g.stage->tick();
  EXPECT_FALSE(feedback->getChildByName("save_flash")->visible()) << "the flash is short";
  EXPECT_TRUE(feedback->getChildByName("saved_mark")->visible());
  // The mark is still up at this press, so the screen must take it down before drawing; the second
  // false below depends on that.
  clickAt(20, 20);  // a press of its own while the mark still shows
  EXPECT_EQ(dialog->names.size(), 2u);
  EXPECT_EQ(showing_during, (std::vector<bool>{false, false})) << "neither the flash nor the mark is in a picture";
  // Counted from the second press, which started the mark afresh.
  for (int i = 0; i < 90; ++i) g.stage->tick();
  EXPECT_FALSE(feedback->showing()) << "the mark goes after a second or two";
}

TEST_F(MyEndScreenTest, AFailedSaveShowsNoSavedMark) {
  show();
  dialog->fail = true;
  clickAt(20, 20);
  // An immediate failure leaves neither the flash nor the mark showing.
  EXPECT_FALSE(std::dynamic_pointer_cast<SaveFeedback>(screen->getChildByName("save_feedback"))->showing());
}

// A save that ends later: the flash says the press was taken, the mark that the picture is
// kept. A chooser is not answered yet, so its mark waits (and never shows for a cancelled one);
// a picture being written shows the mark at once, and a write that fails takes it away.
TEST_F(MyEndScreenTest, TheSavedMarkShowsOnlyForAPictureThatIsKept) {
  show();
  auto feedback = std::dynamic_pointer_cast<SaveFeedback>(screen->getChildByName("save_feedback"));
  ASSERT_NE(feedback, nullptr);
  auto mark = feedback->getChildByName("saved_mark");
  struct Case {
    const char* what;
    bool chooser;
    out::SaveResult answer;
    bool marked_before, marked_after;
  };
  // With a chooser the mark is off until the answer and comes on for a saved picture alone. With a
  // writer it is on from the press and a failure takes it off.
  for (const Case& c : {Case{"chooser cancelled", true, out::SaveResult::cancelled(), false, false},
                        Case{"chooser failed", true, out::SaveResult::failed("no room"), false, false},
                        Case{"chooser saved", true, out::SaveResult::saved("/pictures/x.jpg"), false, true},
                        Case{"write failed", false, out::SaveResult::failed("no room"), true, false},
                        Case{"written", false, out::SaveResult::saved("/pictures/x.jpg"), true, true}}) {
    // All cases share one screen, so the feedback of the previous case has to run out before the
    // next press.
    for (int i = 0; i < 90; ++i) g.stage->tick();  // what the press before showed is gone
    ASSERT_FALSE(feedback->showing()) << c.what;
    dialog->chooser = c.chooser;
    // One of the two flags is set in each case, so every press here leaves a pending save.
    dialog->writer = !c.chooser;
    clickAt(20, 20);
    EXPECT_TRUE(feedback->getChildByName("save_flash")->visible()) << c.what;
    EXPECT_EQ(mark->visible(), c.marked_before) << c.what << ": not answered yet";
    // The answer arrives ten ticks after the press, as a late one would, and not within the same
    // frame.
    for (int i = 0; i < 10; ++i) g.stage->tick();
    dialog->answer(c.answer);
    EXPECT_EQ(mark->visible(), c.marked_after) << c.what;
  }
  // For the last case this is 40 ticks after the press but 30 after its answer; the mark's time
  // has to count from the answer.
  for (int i = 0; i < 30; ++i) g.stage->tick();
  EXPECT_TRUE(mark->visible()) << "the mark stays a moment from the end of the save, not from the press";
}

// Hiding the children must be undone on the failing path as well, or the player would be left
// without buttons. The dialog's reason has to reach the console line.
TEST_F(MyEndScreenTest, AFailedSaveShowsTheHiddenChildrenAgain) {
  show();
  dialog->fail = true;
  clickAt(20, 20);
  ASSERT_EQ(dialog->names.size(), 1u);
  for (const auto& [name, visible] : visibility()) EXPECT_TRUE(visible) << name;
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(), "[Output] Picture not saved: the disk is full");
}

TEST_F(MyEndScreenTest, SettingVisibilitySkipsNamesTheScreenDoesNotHave) {
  show();
  // Called directly, without a save, so that the hidden state can be looked at from outside.
  screen->setVisibleCustomEndscreen(false);
  auto seen = visibility();
  for (const auto& name : kListedHere) EXPECT_FALSE(seen[name]) << name;
  for (const auto& name : kKeptInPicture) EXPECT_TRUE(seen[name]) << name;
  // The full list has 20 names while this screen has 12 children, so some names find no child and
  // must be passed over.
  EXPECT_EQ(MyEndScreen::customEndscreenNames().size(), 20u);
}

TEST_F(MyEndScreenTest, GoBackToUnitSendsOneBackRequestOfFourWithTheCover) {
  show();
  clickAt(220, 20);
  // Both clicks hit the same button, yet one request is expected below.
  clickAt(220, 20);  // the button starts a move: it answers one click
  auto done = g.game->of(GameEvent::UNIT_DONE);
  ASSERT_EQ(done.size(), 1u);
  auto record = done[0]->paramsAs<GameEventUnitDoneParameter>();
  EXPECT_EQ(record->type, GameEventUnitDoneParameter::TYPE_BACK);
  // The request goes back four units at once, with the transition number that show() gave the
  // screen.
  EXPECT_EQ(record->count, 4u);
  EXPECT_EQ(record->transition_no, 3u);
  EXPECT_TRUE(dialog->names.empty());
}

// ---- the promotion thumb ----

TEST_F(MyEndScreenTest, ThumbsPulseOneSecondEachWayFromACachedBitmap) {
  // A small screen of its own, with a real pulsing thumb where endScreen has a plain clip, placed
  // directly and not through show().
  static const runtime::Class& with_thumb = symbol<MyEndScreen>(
      "tests.end::ThumbEndScreen_",
      scene({Placed{&runtime::TextField::classInfo(), "textUsed", 0, 300},
             Placed{&game_engine::testing::buttonSymbol<MyPulseThumb>("MyPulse", 1), "thumb1", 0, 0}}));
  g = game_engine::testing::placeScreen(with_thumb);
  auto thumb = std::dynamic_pointer_cast<MyPulseThumb>(g.screen<MyEndScreen>()->getChildByName("thumb1"));
  ASSERT_NE(thumb, nullptr);
  EXPECT_TRUE(thumb->cacheAsBitmap());
  g.stage->tick();  // created: the pulse starts and moves by its first frame
  // With the tick before, this is 15 of the 30 ticks that the pulse takes to grow, so the scale
  // must lie strictly between 1.0 and 1.2.
  for (int i = 0; i < 14; ++i) g.stage->tick();
  EXPECT_GT(thumb->scaleX(), 1.0);
  EXPECT_LT(thumb->scaleX(), 1.2) << "still growing after half a second";
  // Now 30 ticks in all, 1 + 14 + 15: the top of the pulse.
  for (int i = 0; i < 15; ++i) g.stage->tick();
  EXPECT_NEAR(thumb->scaleX(), 1.2, 1e-9);
  // Another 30 ticks bring the thumb back to its own size, at tick 60.
  for (int i = 0; i < 30; ++i) g.stage->tick();
  EXPECT_NEAR(thumb->scaleX(), 1.0, 1e-9);
}

}  // namespace
}  // namespace fclass::finalEndSinck
