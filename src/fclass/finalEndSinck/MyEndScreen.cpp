#include "fclass/finalEndSinck/MyEndScreen.h"

#include "fclass/finalEndSinck/SaveFeedback.h"
#include "fclass/story/Story.h"
#include "game_engine/buttons/BaseButton.h"
#include "game_engine/buttons/SaveButton.h"
#include "game_engine/elements/Output.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/warnings/ErrorHandler.h"
#include "runtime/display/TextField.h"
#include "runtime/services/Services.h"

namespace fclass::finalEndSinck {

using game_engine::buttons::BaseButton;

RT_REGISTER(MyEndScreen, "fclass.finalEndSinck")

const std::vector<std::string>& MyEndScreen::customEndscreenNames() {
  static const std::vector<std::string> names = {
      "facebook_button", "save_button", "bar",        "next_button",  "more_games_button", "sound_button",
      "thumb1",          "thumb2",      "end_panel",  "music_button", "Music2",            "Music",
      "logoPartenerBtn", "prev",        "next",       "musicholder",  "replay_button",     "interfata",
      "youtube_button",  "gobacktounit"};
  return names;
}

void MyEndScreen::construct() {
  EndScreen::construct();
  takeEngineSaveOffTheSaveButton();
  // Not one-time: a second press is stopped by the screen, which asks for one move only.
  BaseButton::setButtonNameClick(*this, BACK_TO_UNIT_BUTTON, runtime::fn(this, &MyEndScreen::movetoTTS));
  BaseButton::setButtonNameClick(*this, SAVE_BUTTON, runtime::fn(this, &MyEndScreen::clickSave));
  showBabyName();
}

void MyEndScreen::takeEngineSaveOffTheSaveButton() {
  // Two saves in one click would offer the player two files, the engine's without the panel
  // this screen wants in its picture: only this screen's save stays.
  if (auto button = std::dynamic_pointer_cast<BaseButton>(getChildByName(SAVE_BUTTON))) {
    // The function value is built anew here, so the removal depends on a match by object and
    // method.
    button->removeCB(BaseButton::CB_TYPE_CLICK, runtime::Value(runtime::fn(this, &EndScreen::clickSave)));
  }
}

runtime::FunctionPtr MyEndScreen::getHandler(BaseButton& button) {
  // A save button that asks for its handler gets this screen's save too; other buttons keep the
  // engine's choice.
  if (button.isInstanceOf(game_engine::buttons::SaveButton::classInfo())) return runtime::fn(this, &MyEndScreen::clickSave);
  return EndScreen::getHandler(button);
}

void MyEndScreen::showBabyName() {
  auto field = game_engine::warnings::ErrorHandler::getChildByName<runtime::TextField>(*this, TEXT_FIELD);
  if (!field) return;
  runtime::Value name = game_engine::global::Globals::getObject(story::Story::BABY_NAME);
  // With no name stored the field is emptied, so text from the layout does not stay in it.
  field->setText(name.isNullish() ? std::string() : name.toString());
}

void MyEndScreen::movetoTTS() { goBack(BACK_STEPS, true); }

void MyEndScreen::clickSave() {
  auto info = game_engine::global::Globals::getInfo();
  const std::string file_name = info ? info->game_name() : std::string();
  auto feedback = std::dynamic_pointer_cast<SaveFeedback>(getChildByName(SAVE_FEEDBACK));
  // A child's double tap is one press: the second comes while the flash of the first shows.
  if (feedback && feedback->flashing()) return;
  // A flash still showing from the click before is no part of this picture either.
  if (feedback) feedback->hide();
  setVisibleCustomEndscreen(false);
  // The mark says the picture is kept: a chooser the player cancels keeps nothing, and a
  // picture that could not be written takes the mark away again.
  std::weak_ptr<SaveFeedback> weak = feedback;
  auto ended = [weak](const runtime::output::SaveResult& result) {
    auto shown = weak.lock();
    if (!shown) return;
    if (result.ok()) shown->markSaved();
    else shown->hideMark();
  };
  bool offered = false;
  try {
    offered = game_engine::elements::Output(self<runtime::Clip>())
                  .save(file_name, runtime::Rectangle{0, 0, SAVE_WIDTH, SAVE_HEIGHT}, ended);
  } catch (...) {
    setVisibleCustomEndscreen(true);
    throw;
  }
  setVisibleCustomEndscreen(true);
  // Shown only once the picture is drawn; a picture being written is as good as kept.
  if (!offered || !feedback) return;
  feedback->flash();
  const auto& dialog = runtime::services::Services::current().saveDialog;
  if (!dialog || !dialog->asksThePlayer()) feedback->markSaved();
}

void MyEndScreen::setVisibleCustomEndscreen(bool visible) {
  for (const std::string& name : customEndscreenNames()) {
    if (auto child = getChildByName(name)) child->setVisible(visible);
  }
}

}  // namespace fclass::finalEndSinck
