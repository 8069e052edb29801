#include "fclass/finalEndSinck/SaveFeedback.h"

#include "runtime/services/Services.h"

namespace fclass::finalEndSinck {

RT_REGISTER(SaveFeedback, "fclass.finalEndSinck")

void SaveFeedback::construct() {
  runtime::Clip::construct();
  stop();
  // It only shows: presses go to what lies beneath it.
  setMouseEnabled(false);
  setMouseChildren(false);
  hide();
}

runtime::tween::Tweener* SaveFeedback::tweens() const { return runtime::services::Services::current().tweens.get(); }

void SaveFeedback::show() {
  hide();
  auto flash = getChildByName(FLASH);
  auto mark = getChildByName(MARK);
  auto* facility = tweens();
  if (flash) {
    flash->setVisible(true);
    flash->setAlpha(FLASH_ALPHA);
    if (facility) {
      std::weak_ptr<runtime::DisplayObject> weak = flash;
      facility->to(flash, {{"alpha", 0}}, {FLASH_SECONDS, 0, false, runtime::tween::Easing::Linear, [weak] {
                     if (auto f = weak.lock()) f->setVisible(false);
                   }});
    }
  }
  if (mark) {
    mark->setVisible(true);
    mark->setAlpha(1);
    if (facility) facility->delayedCall(MARK_SECONDS, runtime::fn(this, &SaveFeedback::fadeMark));
  }
}

void SaveFeedback::fadeMark() {
  auto mark = getChildByName(MARK);
  auto* facility = tweens();
  if (!mark || !facility) return;
  std::weak_ptr<runtime::DisplayObject> weak = mark;
  facility->to(mark, {{"alpha", 0}}, {MARK_FADE_SECONDS, 0, false, runtime::tween::Easing::Linear, [weak] {
                 if (auto m = weak.lock()) m->setVisible(false);
               }});
}

void SaveFeedback::hide() {
  auto* facility = tweens();
  if (facility) facility->cancelDelayedCallsTo(*runtime::fn(this, &SaveFeedback::fadeMark));
  for (const std::string& name : {FLASH, MARK}) {
    auto child = getChildByName(name);
    if (!child) continue;
    if (facility) facility->cancelTweensOf(*child);
    child->setVisible(false);
  }
}

bool SaveFeedback::showing() const {
  for (const std::string& name : {FLASH, MARK}) {
    auto child = getChildByName(name);
    if (child && child->visible()) return true;
  }
  return false;
}

}  // namespace fclass::finalEndSinck
