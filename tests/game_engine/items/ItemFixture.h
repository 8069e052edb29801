#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_engine/Journal.h"
#include "game_engine/items/Item.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Console.h"
#include "runtime/services/Services.h"
#include "runtime/timeline/Timeline.h"

namespace items_tests {

// An item with the two frames a drag uses; it counts its `init` hook.
class ProbeItem : public game_engine::items::Item {
  RT_OBJECT(ProbeItem, game_engine::items::Item)

  ProbeItem() { setTimeline(runtime::TimelineBuilder(2).build()); }
  int init_calls = 0;

 protected:
  void init() override { ++init_calls; }
};

inline std::shared_ptr<runtime::Shape> rectShape(double x, double y, double w, double h, uint32_t rgb = 0x336699,
                                                 const std::string& name = "") {
  auto shape = std::make_shared<runtime::Shape>(std::make_shared<runtime::RectGraphic>(runtime::Rectangle{x, y, w, h}, rgb));
  shape->setName(name);
  return shape;
}

// A fresh stage (1024 x 768) and fresh platform services, so every test has its own tweens.
class ItemStage : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::services::Services::install(runtime::services::Services::headless());
    stage = runtime::Stage::create();
    holder = runtime::make<runtime::Clip>();
    holder->setName("holder");
    stage->addChild(holder);
    runtime::Console::setSink([](const std::string&) {});
    runtime::Console::startCapture();
  }
  void TearDown() override {
    runtime::Console::stopCapture();
    runtime::Console::setSink(nullptr);
    runtime::services::Services::install(runtime::services::Services::headless());
  }

  // An item drawn as a w x h box from its origin, at (x, y) in the holder.
  std::shared_ptr<ProbeItem> boxItem(double x, double y, double w = 100, double h = 100, bool add = true) {
    auto item = runtime::make<ProbeItem>();
    item->addChild(rectShape(0, 0, w, h));
    item->setPosition(x, y);
    if (add) holder->addChild(item);
    return item;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  void press(double x, double y) {
    stage->pointerMove(x, y);
    stage->pointerDown();
  }
  void moveTo(double x, double y) { stage->pointerMove(x, y); }
  void release() { stage->pointerUp(); }
  int consoleCount(const std::string& line) const {
    int n = 0;
    for (const auto& l : runtime::Console::lines()) n += l == line;
    return n;
  }

  runtime::StagePtr stage;
  runtime::ClipPtr holder;
  game_engine_tests::Journal journal;
};

}  // namespace items_tests
