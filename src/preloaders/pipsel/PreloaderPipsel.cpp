#include "preloaders/pipsel/PreloaderPipsel.h"

namespace preloaders::pipsel {

RT_REGISTER(PreloaderPipsel, "preloaders.pipsel")

void PreloaderPipsel::construct() {
  Preloader::construct();
  addFrameScript(WAIT_FRAME, runtime::fn(this, &PreloaderPipsel::waitForLoading));
  addFrameScript(PLAY_FRAME, runtime::fn(this, &PreloaderPipsel::stopHere));
  button_list = std::vector<std::string>{"button_1", "button_2", "button_3", "button_4", "logo"};
  play_button_tag = "play_button";
}

void PreloaderPipsel::stopHere() { stop(); }

// Loading that ended before the wait was reached has already asked to run on: stopping here
// then would leave the player without a play button.
void PreloaderPipsel::waitForLoading() {
  if (!loading_done) stop();
}

void PreloaderPipsel::loadingDone() {
  Preloader::loadingDone();
  play();
}

}  // namespace preloaders::pipsel
