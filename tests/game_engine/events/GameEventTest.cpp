/*
 * Checks two things about a GameEvent: clone() gives an event with the same type, flags and shared
 * parameter record, and an event built without the bubbling argument stays at its dispatcher,
 * while one built with it reaches the parent clip.
 */
#include "game_engine/events/GameEvent.h"

#include <gtest/gtest.h>

#include "game_engine/events/GameEventUnitDoneParameter.h"
#include "runtime/display/Clip.h"

using namespace game_engine::events;

TEST(GameEventTest, ACopyKeepsTypeRecordAndFlags) {
  auto record = std::make_shared<GameEventUnitDoneParameter>(GameEventUnitDoneParameter::TYPE_BACK);
  GameEvent event(GameEvent::UNIT_DONE, record, true, true);
  // The cast gives null if clone() made some other kind of event, so the assert has to pass before
  // copy is used.
  auto copy = std::dynamic_pointer_cast<GameEvent>(event.clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->type(), "EVENT_GAME_UNIT_DONE");
  EXPECT_EQ(copy->params, record) << "the same record, not a copy";
  EXPECT_TRUE(copy->bubbles());
  EXPECT_TRUE(copy->cancelable());
  EXPECT_EQ(copy->paramsAs<GameEventUnitDoneParameter>()->type, "TYPE_BACK");
}

TEST(GameEventTest, AnswersFromTheGameDoNotBubbleToItsParent) {
  auto parent = runtime::make<runtime::Clip>();
  auto game = runtime::make<runtime::Clip>();
  parent->addChild(game);
  int heard_above = 0;
  parent->addEventListener(GameEvent::UNIT_SELECT, runtime::fn([&] { ++heard_above; }));
  game->dispatchEvent(std::make_shared<GameEvent>(GameEvent::UNIT_SELECT));
  EXPECT_EQ(heard_above, 0);
  game->dispatchEvent(std::make_shared<GameEvent>(GameEvent::UNIT_SELECT, nullptr, true));
  EXPECT_EQ(heard_above, 1);
  EXPECT_EQ(GameEvent::UNIT_SELECT, "UNIT_SELECTED");
}
