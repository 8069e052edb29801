/*
 * Swaps a running game's content when its folder changes. poll() and reloadIfChanged() both lead
 * to apply(), which checks the folder and either starts a new stage or leaves the current one
 * running with a fault panel on it. After a swap the remembered screen is handed to the keeper on
 * later polls until it is reached or the frame allowance runs out. The caller must go on with the
 * stage it gets back.
 */
#include "runtime/host/LiveReload.h"

#include "runtime/core/ArtSource.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/platform/Console.h"

namespace runtime {

namespace {

// A static inside the function is built on first use, so a keeper can be set even during static
// initialisation.
LiveReload::ScreenKeeper& keeper() {
  static LiveReload::ScreenKeeper k;
  return k;
}

// At most this many fault lines are shown; the console has them all.
constexpr std::size_t kShownFaults = 6;

std::string faultText(const ContentErrors& errors) {
  std::string text = "The content has " + std::to_string(errors.size()) + " fault" + (errors.size() == 1 ? "" : "s") +
                     "; the game plays on with the content before:";
  for (std::size_t i = 0; i < errors.size() && i < kShownFaults; ++i) text += std::string("\n") + errors[i].what();
  return text;
}

}  // namespace

void LiveReload::setScreenKeeper(ScreenKeeper k) { keeper() = std::move(k); }

Value LiveReload::rememberScreen(Stage& stage) { return keeper().remember ? keeper().remember(stage) : Value(); }

bool LiveReload::restoreScreen(Stage& stage, const Value& screen) {
  return keeper().restore && keeper().restore(stage, screen);
}

// `dir` is copied into dir_ before it is moved into watch_. Members are initialised in the order
// the header declares them, so dir_ must stay ahead of watch_ there.
LiveReload::LiveReload(std::string dir, Start start) : dir_(dir), start_(std::move(start)), watch_(std::move(dir)) {}

StagePtr LiveReload::poll(const StagePtr& current) {
  // Comes before the change check, so a stage made by apply() gets its first restore attempt on
  // the next poll, not in the same call.
  if (restore_frames_left_ > 0) continueRestore(current);
  if (!watch_.changed()) return current;
  return apply(current);
}

StagePtr LiveReload::reloadIfChanged(const StagePtr& current) {
  if (!watch_.changedNow()) return current;
  return apply(current);
}

StagePtr LiveReload::apply(const StagePtr& current) {
  ContentErrors errors, warnings;
  ContentLibrary::check(dir_, ArtSource::installed(), errors, &warnings);
  if (errors.empty()) {
    auto library = ContentLibrary::load(dir_, ArtSource::installed(), errors);
    if (library) {
      // The old screen has to be read before start_ runs, because starting resets the process
      // state.
      screen_ = current ? rememberScreen(*current) : Value();
      StagePtr next = start_(library);
      fault_.clear();
      // With nothing remembered there is nothing to restore, so no frames are spent on it.
      restore_frames_left_ = screen_.isNullish() ? 0 : kRestoreFrames;
      Console::print("[watch] content reloaded from " + dir_);
      return next;
    }
  }
  fault_ = faultText(errors);
  Console::print("[watch] " + fault_);
  if (current) showFault(*current, fault_);
  return current;
}

void LiveReload::continueRestore(const StagePtr& stage) {
  --restore_frames_left_;
  if (stage && restoreScreen(*stage, screen_)) restore_frames_left_ = 0;
}

void LiveReload::showFault(Stage& stage, const std::string& text) {
  // Removing the previous panel first keeps one panel at most, however many faulty saves follow
  // each other.
  clearFault(stage);
  // The panel covers the top third: on a 600 by 450 stage it is 600 by 150, with a text box of 580
  // by 130 inside a margin of 10.
  const double width = stage.stageWidth(), height = stage.stageHeight() / 3;
  auto panel = make<Clip>();
  panel->setName(kFaultName);
  auto back = make<Shape>(std::make_shared<RectGraphic>(Rectangle{0, 0, width, height}, 0x8B1A1A, 0.92));
  panel->addChild(back);
  auto field = make<TextField>();
  TextFormat format;
  format.size = 13;
  format.color = 0xFFFFFF;
  field->setDefaultTextFormat(format);
  field->setMultiline(true);
  field->setBox(width - 20, height - 20);
  field->setPosition(10, 10);
  field->setText(text);
  panel->addChild(field);
  // Without these two calls the panel would take pointer input meant for the game beneath it.
  panel->setMouseEnabled(false);
  panel->setMouseChildren(false);
  stage.addChild(panel);
}

void LiveReload::clearFault(Stage& stage) {
  if (auto shown = stage.getChildByName(kFaultName)) stage.removeChild(shown);
}

}  // namespace runtime
