#include "game_engine/progress_bar/ProgressBar.h"

#include "game_engine/warnings/ErrorHandler.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"

namespace game_engine::progress_bar {

RT_REGISTER(ProgressBar, "game_engine.progress_bar")

void ProgressBar::construct() {
  Entity::construct();
  p_mask = findOrMakeMask();
  if (!p_mask) return;  // reported as fatal; only reached where the program goes on
  initMask();
  initial_pos = {p_mask->x(), p_mask->y()};
}

runtime::DisplayObjectPtr ProgressBar::findOrMakeMask() {
  auto fill = std::dynamic_pointer_cast<runtime::Clip>(getChildByName(BG_NAME));
  if (auto authored = getChildByName(MASK_NAME)) {
    // Content cannot draw a mask layer: the authored mask masks the fill beside it.
    if (fill && !fill->mask()) fill->setMask(authored);
    return authored;
  }
  if (fill) return maskOver(*fill);
  // Missing, or there but no clip: the checked lookup reports which (the typed lookup alone
  // would report a missing child twice).
  if (!getChildByName(BG_NAME)) warnings::ErrorHandler::getChildByName(*this, BG_NAME);
  else warnings::ErrorHandler::getChildByName(*this, BG_NAME, &runtime::Clip::classInfo());
  return nullptr;
}

runtime::DisplayObjectPtr ProgressBar::maskOver(runtime::Clip& fill) {
  runtime::Rectangle own = fill.getBounds(&fill);
  auto rect = std::make_shared<runtime::RectGraphic>(runtime::Rectangle{0, 0, fill.width(), fill.height()}, 0x000000);
  auto mask = runtime::make<runtime::Shape>(rect);
  mask->setPosition(own.x, own.y);
  fill.addChild(mask);
  fill.setMask(mask);
  return mask;
}

void ProgressBar::create() {
  Entity::create();
  init();
}

void ProgressBar::steps(uint32_t n) {
  _steps = n;
  _count = 0;
  if (p_mask) p_mask->setPosition(initial_pos.x, initial_pos.y);
}

bool ProgressBar::move() {
  if (full()) return true;
  ++_count;
  step(_count);
  if (!full()) return false;
  done();
  return true;
}

bool ProgressBar::moveBack() {
  if (_count == 0) return true;
  --_count;
  step(_count);
  return _count == 0;
}

void ProgressBar::done() {
  if (_done_func) _done_func->call();
}

}  // namespace game_engine::progress_bar
