#pragma once

#include "game_engine/preloader/Preloader.h"

namespace preloaders::pipsel {

// This game's preloader, made for the second partner portal: four category links and the
// portal's logo, and a timeline that waits on frame 92 until loading is done (it does not wait
// when loading is already done), then runs on to the play button, where it stops on frame 112.
class PreloaderPipsel : public game_engine::preloader::Preloader {
  RT_OBJECT(PreloaderPipsel, game_engine::preloader::Preloader)

  static constexpr int WAIT_FRAME = 92;
  static constexpr int PLAY_FRAME = 112;

  PreloaderPipsel() = default;
  void construct() override;

 protected:
  void loadingDone() override;

 private:
  void stopHere();
  void waitForLoading();
};

}  // namespace preloaders::pipsel
