/*
 * Checks what an end screen shows at the moment its picture is saved, and that it puts everything
 * back afterwards. A click on the save button makes the screen change its children's visibility
 * and send an output event. The test's game calls its output hook during that event, so the hook
 * sees the temporary state, and the assertions after the click see the restored one. Clicks count
 * only once the stage has ticked and the cover has gone.
 */
#include "game_engine/units/EndScreen.h"

#include <gtest/gtest.h>

#include <map>

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/buttons/LogoButton.h"
#include "game_engine/buttons/MovieButton.h"
#include "game_engine/buttons/SaveButton.h"
#include "game_engine/events/GameEventUnitOutputParameter.h"
#include "game_engine/units/UnitFixtures.h"

namespace game_engine::units {

// An end screen whose subclass attaches a second handler to the save button.
class EndScreenWithShare : public EndScreen {
  RT_OBJECT(EndScreenWithShare, EndScreen)
  void construct() override {
    // The base must run first: it attaches its own save handler, and handlers run in the order
    // they were attached, which the recorded order later confirms.
    EndScreen::construct();
    buttons::BaseButton::setButtonNameClick(*this, "save_button", runtime::fn([this](const runtime::Value&) {
                                              order.push_back("share");
                                            }));
  }
  std::vector<std::string> order;
};
RT_REGISTER(EndScreenWithShare, "tests.units")

namespace {

using events::GameEvent;
using events::GameEventUnitOutputParameter;
using game_engine::testing::buttonSymbol;
using game_engine::testing::Placed;
using game_engine::testing::scene;
using game_engine::testing::symbol;

// The art covers each rule once: ordinary buttons, a logo by type, a logo by name, both tags, a
// tagged clip that starts hidden, and a button one level down. The sixth value of a placement is
// its starting visibility.
const runtime::Class& endScreen() {
  static const runtime::Class& plainClipWithButton =
      symbol<runtime::Clip>("tests.units::PlainHolder", scene({Placed{&buttonSymbol<buttons::MovieButton>("Movie"), "inner_button", 0, 0}}));
  static const runtime::Class& c = symbol<EndScreenWithShare>(
      "tests.units::EndScreenArt",
      scene({Placed{&buttonSymbol<buttons::MovieButton>("Movie"), "save_button", 0, 0},
             Placed{&buttonSymbol<buttons::MovieButton>("Movie"), "next_button", 200, 0},
             Placed{&buttonSymbol<buttons::LogoButton>("Logo"), "portal", 400, 0},
             Placed{&buttonSymbol<buttons::MovieButton>("Movie"), "logo_button", 600, 0},
             Placed{&runtime::Clip::classInfo(), "title_saveI", 0, 100},
             Placed{&runtime::Clip::classInfo(), "signature_saveV", 0, 200, {}, false},
             Placed{&runtime::Clip::classInfo(), "hidden_saveI", 0, 300, {}, false},
             Placed{&plainClipWithButton, "holder", 0, 400}}));
  return c;
}

TEST(EndScreen, SavedPictureLeavesOutButtonsAndSaveITagsAndShowsSaveVTags) {
  auto g = game_engine::testing::placeScreen(endScreen(), {{"transition_no", 2}});
  auto screen = g.screen<EndScreenWithShare>();
  std::map<std::string, bool> during;
  std::shared_ptr<GameEventUnitOutputParameter> record;
  g.game->on_output = [&](const GameEvent& e) {
    record = e.paramsAs<GameEventUnitOutputParameter>();
    screen->order.push_back("save");
    // Visibility has to be copied here, while the event is being handled, because the screen
    // undoes its changes before the click returns.
    for (const auto& child : screen->children()) during[child->name()] = child->visible();
    auto holder = std::dynamic_pointer_cast<runtime::DisplayContainer>(screen->getChildByName("holder"));
    during["inner_button"] = holder->getChildByName("inner_button")->visible();
  };
  g.stage->tick();
  g.game->coverGone();
  g.stage->pointerMove(20, 20);
  g.stage->pointerDown();
  g.stage->pointerUp();

  ASSERT_EQ(g.game->of(GameEvent::UNIT_OUTPUT).size(), 1u);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type, GameEventUnitOutputParameter::TYPE_SAVE);
  EXPECT_EQ(record->mc, screen);
  ASSERT_TRUE(record->rect.has_value());
  EXPECT_EQ(*record->rect, (runtime::Rectangle{0, 0, 1024, 768}));
  // The clip named portal stays because it is a LogoButton, and logo_button stays by its name
  // although it is a plain MovieButton. The inner button stays because just the screen's direct
  // children are looked at.
  const std::map<std::string, bool> expected = {
      {"save_button", false}, {"next_button", false},    {"portal", true},       {"logo_button", true},
      {"title_saveI", false}, {"signature_saveV", true}, {"hidden_saveI", false}, {"holder", true},
      {"inner_button", true}};
  for (const auto& [name, visible] : expected) EXPECT_EQ(during[name], visible) << name;

  // All restored afterwards.
  EXPECT_TRUE(screen->getChildByName("save_button")->visible());
  EXPECT_TRUE(screen->getChildByName("title_saveI")->visible());
  EXPECT_FALSE(screen->getChildByName("signature_saveV")->visible());
  EXPECT_FALSE(screen->getChildByName("hidden_saveI")->visible());
  // Only children whose visibility really changed are marked: the save and next buttons, the title
  // and the signature. The clip that was hidden already is not, so restoring does not reveal it.
  EXPECT_EQ(screen->marked().size(), 4u);
  EXPECT_EQ(screen->order, (std::vector<std::string>{"save", "share"}));  // the end screen's own save first
}

TEST(EndScreen, SaveButtonIsNotOneTimeAndGivesTheSaveToASmartSaveButton) {
  auto g = game_engine::testing::placeScreen(endScreen());
  auto screen = g.screen<EndScreenWithShare>();
  g.stage->tick();
  g.game->coverGone();
  // A one-time button would ignore the second click and leave one output event instead of two.
  for (int i = 0; i < 2; ++i) {
    g.stage->pointerMove(20, 20);
    g.stage->pointerDown();
    g.stage->pointerUp();
  }
  EXPECT_EQ(g.game->of(GameEvent::UNIT_OUTPUT).size(), 2u);
  auto smart = runtime::make<buttons::SaveButton>();
  // A SaveButton gets its action by asking the screen for a handler, while a MovieButton gets null
  // here because its click is attached by name.
  EXPECT_NE(screen->getHandler(*smart), nullptr);
  auto movie = runtime::make<buttons::MovieButton>();
  EXPECT_EQ(screen->getHandler(*movie), nullptr);
}

}  // namespace
}  // namespace game_engine::units
