#pragma once

#include <string>
#include <vector>

#include "runtime/services/Services.h"

namespace runtime::native::services {

// What the command line and the settings say about the services.
struct NativeServiceOptions {
  bool headless = true;
  double frameRate = 30;
  std::string saveDir;  // --save-dir: save (and keep printouts) here without asking
  std::string urlLog;   // --url-log: headless runs append opened addresses here
  std::string browser;  // --browser: the command that opens addresses (default xdg-open)
  std::string hostUrl;  // the game's own address (for the advert client)
  std::string analyticsCollector;  // where analytics events go; empty: none are sent
  // Real HTTP in headless runs; off by default so that a test run never reaches outside.
  bool headlessNetwork = false;
  bool audio = true;  // desktop runs: try the sound card
  // The folder of the preferences file under the user's configuration folder.
  std::string preferencesFolder = "dressup";
};

// Chooses the implementations of every service for a run:
//
// | service     | headless                         | desktop                                     |
// |-------------|----------------------------------|---------------------------------------------|
// | mixer       | virtual clock                    | SDL audio device (virtual clock without one)|
// | jpeg        | libturbojpeg                     | libturbojpeg                                |
// | save dialog | --save-dir, else pictures folder | --save-dir, else zenity, else pictures folder |
// | printer     | PDF kept in the save folder      | `lp`, else PDF kept in the save folder      |
// | url opener  | --browser, else --url-log (or memory) | --browser or xdg-open                  |
// | http        | offline (curl with HEADLESS_NETWORK) | curl                                    |
// | preferences | $XDG_CONFIG_HOME/<folder>/preferences.json, for both                           |
class NativeServices {
 public:
  static runtime::services::Services create(const NativeServiceOptions& options);
  // Lines for the console about what was chosen where it matters (no audio device, ...).
  static const std::vector<std::string>& notes();
};

}  // namespace runtime::native::services
