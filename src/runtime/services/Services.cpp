/*
 * Builds the default service set, keeps the installed set attached to the current player and pumps
 * it. The deliver() step polls whichever services are present, since several may be null. At the
 * end of a run settle() repeats it until the awaited work is done or time runs out.
 */
#include "runtime/services/Services.h"

#include <thread>

#include "runtime/net/OfflineHttpClient.h"
#include "runtime/services/MemoryPreferenceStore.h"
#include "runtime/net/UrlLogOpener.h"
#include "runtime/core/Player.h"

namespace runtime::services {

Services Services::headless(double frameRate, const std::string& hostUrl) {
  Services s;
  s.mixer = std::make_shared<sound::Mixer>(sound::Mixer::Clocking::Virtual);
  s.tweens = std::make_shared<tween::Tweener>(frameRate);
  s.urlOpener = std::make_shared<net::UrlLogOpener>();
  s.http = std::make_shared<net::OfflineHttpClient>();
  s.adverts = std::make_shared<net::AdvertClient>(hostUrl);
  s.analytics = std::make_shared<net::AnalyticsClient>(s.http, "");
  s.preferences = std::make_shared<MemoryPreferenceStore>();
  return s;
}

namespace {
struct InstalledServices {
  Services services = Services::headless();
};
}  // namespace

Services& Services::current() { return Player::current().attached<InstalledServices>().services; }

void Services::install(Services services) {
  Services& slot = current();
  // Member-wise move assignment would replace the mixer, declared first, before the resources,
  // declared last.
  slot.resources.clear();  // the old audio device stops before its mixer may go
  slot = std::move(services);
}

void Services::advanceTweens() {
  if (tweens) tweens->tick();
}

void Services::deliver(double frameMs) {
  if (mixer) {
    // On the virtual clock, advancing first lets a sound that ends within this frame give its
    // notice in the same tick.
    mixer->advance(frameMs);
    mixer->deliverEnded();
  }
  if (http) http->poll();
  if (urlOpener) urlOpener->poll();
  if (saveDialog) saveDialog->poll();
  if (printer) printer->poll();
  if (adverts) adverts->poll();
}

void Services::settle(std::chrono::milliseconds limit) {
  auto outstanding = [this] {
    return (http && http->pending() > 0) || (urlOpener && urlOpener->watchingAny()) || (saveDialog && saveDialog->busy());
  };
  const auto until = std::chrono::steady_clock::now() + limit;
  while (outstanding() && std::chrono::steady_clock::now() < until) {
    // Zero milliseconds leaves the virtual clock still, yet waiting end handlers and the polls
    // run.
    deliver(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace runtime::services
