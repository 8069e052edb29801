/*
 * Turns a click into a form post through the current HTTP service, joining the game details fixed
 * at construction with the zone and button of the call.
 */
#include "game_engine/log/Logger.h"

#include "runtime/services/Services.h"

namespace game_engine::log {

RT_REGISTER(Logger, "game_engine.log")

Logger::Logger(std::string game_name, std::string domain_url, std::string script_url)
    : _game_name(std::move(game_name)), _domain_url(std::move(domain_url)), _script_url(std::move(script_url)) {}

bool Logger::log(const std::string& game_zone, const std::string& button_name) {
  auto http = runtime::services::Services::current().http;
  if (!http) return false;
  runtime::net::FormFields fields = {{VAR_BUTTON_NAME, button_name},
                                     {VAR_DOMAIN_URL, _domain_url},
                                     {VAR_GAME_NAME, _game_name},
                                     {VAR_GAME_ZONE, game_zone}};
  // The messenger is copied into the handler: a report may finish after its logger is gone.
  warnings::Messenger messenger = _messenger;
  auto onError = [messenger](const std::string& reason) { messenger.say(IO_ERROR_MESSAGE, reason); };
  // A zero from postForm counts as a request that never started and becomes false here; a failure
  // after the start is reported only through onError.
  return http->postForm(_script_url, fields, nullptr, onError) != 0;
}

}  // namespace game_engine::log
