/*
 * Shows and removes two named children, the flash and the saved mark, both of which leave through
 * fadeOut(): alpha runs to 0, then the node is made invisible. Visibility is the only state, so a
 * node still counts as showing while it fades. A start or a hide first cancels what is pending for
 * its child, and a missing child turns the request into nothing.
 */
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

void SaveFeedback::flash() {
  auto flash = getChildByName(FLASH);
  if (!flash) return;
  auto* facility = tweens();
  // An earlier fade left running would go on lowering the alpha set below and hide the new flash
  // too early.
  if (facility) facility->cancelTweensOf(*flash);
  flash->setVisible(true);
  flash->setAlpha(FLASH_ALPHA);
  fadeOut(flash, FLASH_SECONDS);
}

void SaveFeedback::markSaved() {
  auto mark = getChildByName(MARK);
  if (!mark) return;
  auto* facility = tweens();
  if (facility) {
    facility->cancelDelayedCallsTo(*runtime::fn(this, &SaveFeedback::fadeMark));
    facility->cancelTweensOf(*mark);
  }
  mark->setVisible(true);
  mark->setAlpha(1);
  // The mark stands at full alpha for 1.6 seconds, then fades for 0.3, so it is gone after about
  // 1.9 seconds.
  if (facility) facility->delayedCall(MARK_SECONDS, runtime::fn(this, &SaveFeedback::fadeMark));
}

void SaveFeedback::fadeMark() { fadeOut(getChildByName(MARK), MARK_FADE_SECONDS); }

void SaveFeedback::fadeOut(const runtime::DisplayObjectPtr& node, double seconds) {
  auto* facility = tweens();
  if (!node || !facility) return;
  // The completion callback holds the node weakly, so it does not itself keep a removed child
  // alive.
  std::weak_ptr<runtime::DisplayObject> weak = node;
  facility->to(node, {{"alpha", 0}},
               {.duration = seconds, .delay = 0, .useFrames = false, .easing = runtime::tween::Easing::Linear,
                .onComplete = [weak] {
                  if (auto n = weak.lock()) n->setVisible(false);
                },
                .onCompleteFunction = nullptr});
}

void SaveFeedback::hideMark() { hideChild(MARK); }

void SaveFeedback::hide() {
  hideChild(FLASH);
  hideChild(MARK);
}

void SaveFeedback::hideChild(const std::string& name) {
  auto* facility = tweens();
  if (facility && name == MARK) facility->cancelDelayedCallsTo(*runtime::fn(this, &SaveFeedback::fadeMark));
  auto child = getChildByName(name);
  if (!child) return;
  if (facility) facility->cancelTweensOf(*child);
  // Alpha stays wherever the fade had brought it; flash() and markSaved() set it again before they
  // show the child.
  child->setVisible(false);
}

bool SaveFeedback::flashing() const {
  auto flash = getChildByName(FLASH);
  return flash && flash->visible();
}

bool SaveFeedback::showing() const {
  for (const std::string& name : {FLASH, MARK}) {
    auto child = getChildByName(name);
    if (child && child->visible()) return true;
  }
  return false;
}

}  // namespace fclass::finalEndSinck
