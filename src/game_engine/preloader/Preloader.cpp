/*
 * Holds the parent clip on the preloader's frame and works through per-frame listeners: one feeds
 * the loading bar until it is full, one wires the link and play buttons, one sets the cursor over
 * the title. construct() makes the bindings that create() and the ticks attach, so it has to run
 * first. Clicks on links, the title and the background meet in handleClick(), which forms the zone
 * and passes it to OutgoingLink, while a play click moves the parent clip one frame on.
 */
#include "game_engine/preloader/Preloader.h"

#include <algorithm>

#include "game_engine/entity/Container.h"
#include "game_engine/log/LogOutgoing.h"
#include "game_engine/network/Network.h"
#include "game_engine/progress_bar/LoadingBar.h"
#include "game_engine/network/OutgoingLink.h"
#include "game_engine/warnings/ErrorHandler.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/host/LoaderInfo.h"
#include "runtime/platform/Cursor.h"

namespace game_engine::preloader {

RT_REGISTER(Preloader, "game_engine.preloader")

using runtime::Event;
using runtime::MouseEvent;
using runtime::Value;

void Preloader::describe(runtime::ClassBuilder<Preloader>& b) { b.field("delay", &Preloader::delay); }

// ---- construction ----

void Preloader::setDefaults() {
  entity::ZonedEntity::setDefaults();
  click_zone_suffix = DEFAULT_CLICK_ZONE_SUFFIX;
  play_button_tag = DEFAULT_PLAY_BUTTON_TAG;
  click_zone_activated = DEFAULT_CLICK_ZONE_ACTIVATED;
  game_zone = DEFAULT_GAME_ZONE;
}

void Preloader::initChildren() {
  entity::ZonedEntity::initChildren();
  _title_zone = findTitle();
  loading_bar = warnings::ErrorHandler::getChildByType<progress_bar::LoadingBar>(*this);
}

// Looks at direct children and takes the first tagged clip. Null is a valid result: the title tick
// and the hit test then do nothing.
runtime::ClipPtr Preloader::findTitle() const {
  for (const auto& child : children()) {
    auto clip = std::dynamic_pointer_cast<runtime::Clip>(child);
    if (clip && entity::Container::hasTag(Value(clip), TITLE_TAG)) return clip;
  }
  return nullptr;
}

void Preloader::construct() {
  entity::ZonedEntity::construct();
  // The document stays on the preloader's frame until the player starts the game.
  if (auto* document = dynamic_cast<runtime::Clip*>(parent())) document->stop();
  // Kept as a member because onLoadingTick() must hand stopListening() the same binding that
  // create() attached.
  loading_tick_ = runtime::fn(this, &Preloader::onLoadingTick);
  buttons_tick_ = runtime::fn(this, &Preloader::onButtonsTick);
  link_click_ = runtime::fn(this, &Preloader::onLinkClick);
  play_click_ = runtime::fn(this, &Preloader::handlePlay);
  listenWhileVisible(this, MouseEvent::MOUSE_DOWN, runtime::fn(this, &Preloader::onPress));
  listenWhileVisible(this, Event::ENTER_FRAME, runtime::fn(this, &Preloader::onTitleTick));
}

// ---- creation and destruction ----

void Preloader::create() {
  entity::ZonedEntity::create();
  // Runs before the bar and button_list are read, so an override can still set either of them
  // here.
  init();
  if (loading_bar) loading_bar->setDalay(delay);
  listenWhileVisible(this, Event::ENTER_FRAME, loading_tick_);
  // An unset list leaves the whole buttons tick out, the play button's wiring included; an empty
  // list still wires the play button.
  if (button_list) listenWhileVisible(this, Event::ENTER_FRAME, buttons_tick_);
}

void Preloader::destroy() {
  // The cursor outlives this object, so a hand shown over the title would otherwise remain after
  // the preloader is gone.
  runtime::Cursor::set(runtime::Cursor::Kind::Auto);
  _on_title = false;
  entity::ZonedEntity::destroy();
}

// ---- loading ----

void Preloader::onLoadingTick() {
  // While there is no bar, nothing can become full: loading_done stays false and loadingDone() is
  // not called.
  if (!loading_bar) return;
  uint64_t loaded = runtime::LoaderInfo::bytesLoaded();
  uint64_t total = runtime::LoaderInfo::bytesTotal();
  // A zero count means that no fraction can be formed, so the bar advances by move() instead; this
  // also keeps the division in loadedFraction() away from a zero total.
  bool full = loaded != 0 && total != 0 ? loading_bar->load(loadedFraction(loaded, total)) : loading_bar->move();
  if (!full) return;
  // Detached before the hook so that loadingDone() comes once, and the flag is set first so that
  // an override already sees isLoadingDone() as true.
  stopListening(this, Event::ENTER_FRAME, loading_tick_);
  loading_done = true;
  loadingDone();
}

double Preloader::loadedFraction(uint64_t loaded, uint64_t total) const {
  double fraction = static_cast<double>(loaded) / static_cast<double>(total);
  // The bar takes a step while it is behind the fraction, so its last one would come with the
  // fraction past (steps - 1) / steps: it waits for the last byte instead, or the game could go
  // on while its art is still arriving.
  uint32_t steps = loading_bar->steps();
  // With 10 steps, 950 of 1000 bytes give 0.95, held down to 0.9; 500 bytes stay at 0.5, and 1000
  // of 1000 pass as 1.0. The test for zero steps prevents the unsigned steps - 1 from wrapping and
  // a division by zero.
  if (loaded < total && steps > 0) fraction = std::min(fraction, static_cast<double>(steps - 1) / steps);
  return fraction;
}

// ---- buttons ----

void Preloader::onButtonsTick() {
  // Attaching again attaches nothing twice, and finds buttons that later frames bring.
  const runtime::DisplayContainer& links = button_container ? *button_container : *this;
  // The list can be dereferenced because create() attaches this tick only when it is set. A name
  // with no clip behind it yet is skipped and tried again on the next tick.
  for (const std::string& name : *button_list) {
    if (auto clip = std::dynamic_pointer_cast<runtime::Clip>(links.getChildByName(name))) assignClickOutgoing(clip);
  }
  const runtime::DisplayContainer& play_holder = play_button_container ? *play_button_container : *this;
  if (auto play = play_holder.getChildByName(play_button_tag)) listenWhileVisible(play.get(), MouseEvent::CLICK, play_click_);
}

void Preloader::assignClickOutgoing(const runtime::ClipPtr& clip) {
  listenWhileVisible(clip.get(), MouseEvent::CLICK, link_click_);
  clip->setButtonMode(true);
  clip->setUseHandCursor(true);
}

void Preloader::onLinkClick(const Value& event) { handleClick(event); }

void Preloader::handlePlay(const Value&) { playGame(); }

void Preloader::playGame() {
  // A parent that is not a clip makes the cast null, and the play click then has no effect.
  if (auto* document = dynamic_cast<runtime::Clip*>(parent())) document->nextFrame();
}

// The suffix is given without its delimiter, which suffixFor() adds; a second call for the same
// name replaces the first.
void Preloader::addNameSuffix(const std::string& name, const std::string& suffix) { _name_suffixes[name] = suffix; }

// ---- the title and the background ----

bool Preloader::hitsTitle(double stage_x, double stage_y) const {
  return _title_zone && _title_zone->isOnStage() && _title_zone->hitTestPoint(stage_x, stage_y, true);
}

void Preloader::onTitleTick() {
  if (!_title_zone) return;
  runtime::Stage* s = stage();
  if (s && s->pointerInside() && hitsTitle(s->mouseX(), s->mouseY())) {
    runtime::Cursor::set(runtime::Cursor::Kind::Hand);
    _on_title = true;
  } else if (_on_title) {
    // Reset just once, on leaving: _on_title records that the hand was set here, so a cursor
    // chosen elsewhere is not overwritten on each frame.
    runtime::Cursor::set(runtime::Cursor::Kind::Auto);
    _on_title = false;
  }
}

void Preloader::onPress(const std::shared_ptr<MouseEvent>& event) {
  if (!event) return;
  // The title is found by position, not by the event's target, and comes first so that one press
  // does not count as a background click too. It works even when the click zone is switched off.
  if (hitsTitle(event->stageX, event->stageY)) {
    handleClick(Value(_title_zone));
    return;
  }
  if (!click_zone_activated) return;
  runtime::EventDispatcher* target = event->target();
  // Presses on child nodes also arrive here. Those aimed at a link or play button have another
  // target and are left to their own click listeners.
  if (target == this || dynamic_cast<progress_bar::LoadingBar*>(target)) handleClick(Value(click_zone_suffix));
}

// ---- outgoing clicks ----

std::string Preloader::suffixFor(const runtime::DisplayObject& node) const {
  auto it = _name_suffixes.find(node.name());
  return it == _name_suffixes.end() ? std::string() : network::Network::ZONE_SUFFIX_DELIM + it->second;
}

void Preloader::handleClick(const Value& target) {
  std::string suffix;
  std::string logged_name = CLICK_ZONE_NAME;
  // A text is taken as the suffix itself: with the defaults, a background press gives "_acc", the
  // link zone "preloader_acc" and the logged name "click_zone". A node or an event's target has
  // its suffix looked up by name, and without an entry the zone stays "preloader".
  if (target.isText()) {
    suffix = network::Network::ZONE_SUFFIX_DELIM + target.toString();
  } else if (auto node = target.as<runtime::DisplayObject>()) {
    suffix = suffixFor(*node);
    logged_name = node->name();
  } else if (auto event = target.as<Event>()) {
    if (auto* node = dynamic_cast<runtime::DisplayObject*>(event->target())) suffix = suffixFor(*node);
  }
  std::string zone = game_zone.isNullish() ? std::string() : game_zone.toString();
  // The suffix goes into the link's tag alone; the log receives the plain zone, with the control
  // told apart by logged_name.
  network::OutgoingLink::portal(zone + suffix, "", zone, logged_name);
}

}  // namespace game_engine::preloader
