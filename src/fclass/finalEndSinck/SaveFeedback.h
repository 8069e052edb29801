#pragma once

#include <string>

#include "runtime/display/Clip.h"
#include "runtime/tween/Tweener.h"

namespace fclass::finalEndSinck {

// What the player sees after a save: a short white flash over the stage ("save_flash") as the
// picture is taken, and the saved mark ("saved_mark") for a moment once it is kept. The picture
// is drawn before either shows, and both are hidden again before a picture is drawn, so neither
// is ever part of a picture.
class SaveFeedback : public runtime::Clip {
  RT_OBJECT(SaveFeedback, runtime::Clip)

  static inline const std::string FLASH = "save_flash";
  static inline const std::string MARK = "saved_mark";
  static constexpr double FLASH_SECONDS = 0.5;
  static constexpr double FLASH_ALPHA = 0.85;
  static constexpr double MARK_SECONDS = 1.6;
  static constexpr double MARK_FADE_SECONDS = 0.3;

  void construct() override;

  // Starts the flash, from the start again when one is showing.
  void flash();
  // Shows the mark for a moment, from the start again when it is showing.
  void markSaved();
  // Takes the mark away at once (the picture was not kept after all).
  void hideMark();
  // Takes both away at once.
  void hide();
  bool showing() const;
  bool flashing() const;

 private:
  void fadeMark();
  void hideChild(const std::string& name);
  // Fades the node out and hides it at the end.
  void fadeOut(const runtime::DisplayObjectPtr& node, double seconds);
  runtime::tween::Tweener* tweens() const;
};

}  // namespace fclass::finalEndSinck
