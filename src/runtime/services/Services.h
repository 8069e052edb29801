#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "runtime/net/AdvertClient.h"
#include "runtime/net/AnalyticsClient.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/UrlOpener.h"
#include "runtime/output/JpegEncoder.h"
#include "runtime/output/Printer.h"
#include "runtime/output/SaveDialog.h"
#include "runtime/services/PreferenceStore.h"
#include "runtime/sound/Mixer.h"
#include "runtime/tween/Tweener.h"

namespace runtime::services {

// The platform services the engine reaches, each replaceable. The program picks the
// implementations at start-up (the native set-up for desktop and headless runs) and installs
// them; tests install their own.
//
// The frame loop drives them once per tick: advanceTweens() after the frame-tick broadcast,
// deliver(frameMs) after the clips have advanced.
struct Services {
  std::shared_ptr<sound::Mixer> mixer;
  std::shared_ptr<tween::Tweener> tweens;
  std::shared_ptr<output::JpegEncoder> jpeg;       // null: no encoder installed
  std::shared_ptr<output::SaveDialog> saveDialog;  // null: saving is not available
  std::shared_ptr<output::Printer> printer;        // null: printing is not available
  std::shared_ptr<net::UrlOpener> urlOpener;
  std::shared_ptr<net::HttpClient> http;
  std::shared_ptr<net::AdvertClient> adverts;
  std::shared_ptr<net::AnalyticsClient> analytics;
  std::shared_ptr<PreferenceStore> preferences;  // never null once installed
  // Native resources that must live as long as the services (the audio device); they go
  // first when the services go.
  std::vector<std::shared_ptr<void>> resources;

  // What needs no native library: a mixer on the virtual clock, the tweener, an address
  // opener that only remembers addresses, an offline HTTP client (posts fail at once), the
  // advert client for `hostUrl`, an analytics client without a collector and preferences
  // kept in memory.
  static Services headless(double frameRate = 30, const std::string& hostUrl = {});

  // The installed services; the headless set until something else is installed.
  static Services& current();
  static void install(Services services);

  // Tick step 2: tweens and delayed calls.
  void advanceTweens();
  // Tick step 4: sound moves on by one frame of virtual time (ignored on a device clock),
  // and sound ends, network answers, late browser failures, chooser and printer results and
  // advert events are delivered.
  void deliver(double frameMs);
  // Delivers (without frames) until no network answer, late browser failure or save is
  // outstanding, or the time is up: the end of a run must not drop a click log or the report of
  // a picture on its way out (a save dialog's own end still finishes its writes).
  void settle(std::chrono::milliseconds limit);
};

}  // namespace runtime::services
