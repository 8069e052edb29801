/*
 * Builds a web-hosted game whose links and logged clicks can be read back by a test. SetUp() puts
 * a recording opener and HTTP client into headless services, then registers the game information
 * and a logger as globals.
 */
#include "game_engine/units/LinkFixture.h"

#include "game_engine/buttons/ButtonFixtures.h"
#include "game_engine/global/Globals.h"
#include "game_engine/info/GameInfo.h"
#include "game_engine/log/Logger.h"
#include "game_engine/network/Network.h"
#include "runtime/services/Services.h"

namespace game_engine::testing {

runtime::Result<void> RecordingOpener::open(const std::string& url) {
  // Noted before the outcome is decided, so refused addresses are listed too.
  opened.push_back(url);
  if (!succeed) return runtime::Failure{"refused"};
  acceptOpening();
  return {};
}

void RecordingOpener::failLastLate(const std::string& reason) {
  const uint64_t opening = lastOpening();
  // Settled before the failure is reported, so watching() is already false for this opening while
  // the failure is handled.
  settled_up_to = opening;
  lateFailure(opening, opened.back(), reason);
}

RecordingHttp::RequestId RecordingHttp::postForm(const std::string&, const runtime::net::FormFields& fields, TextHandler,
                                                 TextHandler) {
  posts.push_back(fields);
  // Ids count from 1, and both handlers are dropped: no request ever completes or fails.
  return posts.size();
}

void LinkFixture::SetUp() {
  ConsoleAndExitFixture::SetUp();
  opener = std::make_shared<RecordingOpener>();
  http = std::make_shared<RecordingHttp>();
  auto services = runtime::services::Services::headless();
  // The fixture keeps its own pointers to both recorders, so cases can read them after the
  // install.
  services.urlOpener = opener;
  services.http = http;
  runtime::services::Services::install(std::move(services));
  registerButtonSounds();

  auto info = runtime::make<info::GameInfo>();
  info->game_name("DollDress");
  info->game_portal(info::GameInfo::PORTAL_PIPSEL);
  info->game_content(info::GameInfo::CONTENT_SIMPLE);
  info->host_url("http://games.example.org/dolls/index.html");
  global::Globals::addObject(info, global::Globals::GAME_INFO);
  auto logger = runtime::make<log::Logger>("DollDress", info->host_url(), "http://log.example.org/logging/log_script.php");
  global::Globals::addObject(logger, global::Globals::LOGGER);
}

void LinkFixture::TearDown() { ConsoleAndExitFixture::TearDown(); }

std::string LinkFixture::field(const runtime::net::FormFields& fields, const std::string& name) {
  for (const auto& f : fields) {
    if (f.name == name) return f.value;
  }
  // Tells an absent field from an empty one.
  return "<missing>";
}

}  // namespace game_engine::testing
