#pragma once

#include <memory>
#include <string>

#include "game_engine/entity/Entity.h"
#include "game_engine/tracking/PausedByAdverts.h"

namespace game_engine::tracking {
class GameDistribution;
}

namespace game_engine::main {

// The document entity that starts the game. Its first frame holds the preloader and the
// information components, its second the game. It checks that the components are there,
// starts tracking on the web, registers the click logger unless the game runs on the
// studio's own site, and moves on to the game (at once without a preloader, otherwise when
// the preloader says so).
class Main : public entity::Entity, public tracking::PausedByAdverts {
  RT_OBJECT(Main, entity::Entity)

  static inline const std::string PRELOADER_NAME = "preloader";
  static inline const std::string PRELOADER_CLASS = "game_engine.preloader::Preloader";
  static inline const std::string DOCUMENT_SET_MESSAGE = "Engine document class set";
  static inline const std::string TRACKING_MESSAGE = "Tracking initialized";

  Main();
  ~Main() override;

  void construct() override;

  // Called by the advert service when a banner ends and begins.
  void gameResume() override;
  void gamePause() override;

  // The settings of the click logger and of the studio's own site.
  static std::string LOGGER_SCRIPT_URL();
  static std::string OUR_DOMAIN_URL();

  bool trackingDone() const { return _tracking_done; }
  // The top of this document's display tree below the stage.
  runtime::DisplayObject* rootNode();

 protected:
  void childrenCreated() override;

 private:
  void hidePlatformMenus();
  void requireInfoComponents();
  void startTrackingOnWeb();
  void startTracking();
  void registerLogger();
  void skipAbsentPreloader();
  bool hasPreloader() const;

  bool _tracking_done = false;
  std::unique_ptr<tracking::GameDistribution> _game_distribution;
};

}  // namespace game_engine::main
