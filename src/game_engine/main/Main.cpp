/*
 * Starts the game document in two stages. Construction stops the timeline, turns off the platform
 * menus and looks up the platform component. Once the children are created, tracking starts on web
 * builds, a click logger is registered for games hosted off the studio's domain, and the timeline
 * moves on when there is no preloader. The stages share their records through the Globals
 * registry.
 */
#include "game_engine/main/Main.h"

#include "game_engine/entity/Container.h"
#include "game_engine/global/EngineSettings.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/info/GameInfoUI.h"
#include "game_engine/info/PlatformInfo.h"
#include "game_engine/info/PlatformInfoUI.h"
#include "game_engine/log/Logger.h"
#include "game_engine/network/Network.h"
#include "game_engine/tracking/GameDistribution.h"
#include "game_engine/tracking/GameDistributionUI.h"
#include "game_engine/tracking/GoogleAnalytics.h"
#include "game_engine/warnings/ErrorHandler.h"
#include "game_engine/warnings/Messenger.h"

namespace game_engine::main {

RT_REGISTER(Main, "game_engine.main")

using global::EngineSettings;
using global::Globals;
using warnings::ErrorHandler;
using warnings::Messenger;

Main::Main() = default;
Main::~Main() = default;

std::string Main::LOGGER_SCRIPT_URL() { return EngineSettings::text(EngineSettings::LOGGER_SCRIPT_URL); }
std::string Main::OUR_DOMAIN_URL() { return EngineSettings::text(EngineSettings::OUR_DOMAIN_URL); }

// The children of frame 1 exist by now and their editor-set parameters are applied by the
// timeline before creation, so no frame script is needed to hand them over.
void Main::construct() {
  entity::Entity::construct();
  Messenger::show(DOCUMENT_SET_MESSAGE);
  stop();
  hidePlatformMenus();
  ErrorHandler::getChildByType(*this, info::PlatformInfoUI::classInfo(), false, true);
}

void Main::hidePlatformMenus() {
  // Without a stage the settings are skipped, and nothing here applies them later.
  if (runtime::Stage* s = stage()) {
    s->showDefaultContextMenu = false;
    s->tabChildrenEnabled = false;
  }
}

void Main::gameResume() { Messenger::show("Main: gameResume"); }
void Main::gamePause() { Messenger::show("Main: gamePause"); }

// Climbs to the highest ancestor below the stage; without such an ancestor the answer is this
// document itself.
runtime::DisplayObject* Main::rootNode() {
  runtime::DisplayObject* node = this;
  while (node->parent() && !dynamic_cast<runtime::Stage*>(node->parent())) node = node->parent();
  return node;
}

void Main::childrenCreated() {
  entity::Entity::childrenCreated();
  // Later frame changes of the document must not run this again.
  aware(false);
  startTrackingOnWeb();
  registerLogger();
  skipAbsentPreloader();
}

void Main::startTrackingOnWeb() {
  auto platform = Globals::getPlatform();
  // A missing platform record counts as not web, so the game information component is not looked
  // up here either.
  if (!platform || !platform->isWeb()) return;
  ErrorHandler::getChildByType(*this, info::GameInfoUI::classInfo(), false, true);
  auto info = Globals::getInfo();
  if (_tracking_done || !info || !info->tracking()) return;
  // Where a fatal report does not end the program, tracking does without the component.
  if (!ErrorHandler::getChildByType(*this, tracking::GameDistributionUI::classInfo(), false, true)) return;
  startTracking();
  // Set only after a completed start: an early return above leaves a later call free to try again,
  // while a finished start is not repeated.
  _tracking_done = true;
}

void Main::startTracking() {
  tracking::GoogleAnalytics::initialize(rootNode());
  _game_distribution = std::make_unique<tracking::GameDistribution>(rootNode()->self<runtime::DisplayObject>(), self<Main>());
  _game_distribution->initialize();
  Messenger::show(TRACKING_MESSAGE);
}

void Main::registerLogger() {
  auto info = Globals::getInfo();
  if (!info) return;
  // The setting must hold the same short form that getShortDomain returns, or the studio's own
  // site would get a logger too.
  if (network::Network::getShortDomain(info->host_url()) == OUR_DOMAIN_URL()) return;
  auto logger = runtime::make<log::Logger>(info->game_name(), info->host_url(), LOGGER_SCRIPT_URL());
  Globals::addObject(runtime::Value(logger), Globals::LOGGER, false, true);
}

// Either match is enough, so a child of another class still counts as the preloader if it bears
// the name.
bool Main::hasPreloader() const {
  if (container->getChildByType(PRELOADER_CLASS)) return true;
  return !container->getChildrenByName(PRELOADER_NAME).empty();
}

void Main::skipAbsentPreloader() {
  // The timeline was stopped in construct, so without a preloader this step is what moves it on.
  if (!hasPreloader()) nextFrame();
}

}  // namespace game_engine::main
