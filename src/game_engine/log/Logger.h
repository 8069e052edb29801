#pragma once

#include <memory>
#include <string>

#include "game_engine/warnings/Messenger.h"
#include "runtime/core/Class.h"

namespace game_engine::log {

// Reports a click whose link could not be opened to the studio's logging script: one form
// post with "button_name", "domain_url", "game_name" and "game_zone". The post runs in the
// background; the answer is ignored, a failed delivery prints one console message. No retry.
class Logger : public runtime::Object {
  RT_OBJECT(Logger, runtime::Object)

  static inline const std::string VAR_BUTTON_NAME = "button_name";
  static inline const std::string VAR_DOMAIN_URL = "domain_url";
  static inline const std::string VAR_GAME_NAME = "game_name";
  static inline const std::string VAR_GAME_ZONE = "game_zone";
  static inline const std::string IO_ERROR_MESSAGE = "Input or output error received:";

  Logger(std::string game_name, std::string domain_url, std::string script_url);

  // Starts one report; false when the request cannot be started. True says nothing about
  // delivery.
  bool log(const std::string& game_zone, const std::string& button_name);

  const std::string& gameName() const { return _game_name; }
  const std::string& domainUrl() const { return _domain_url; }
  const std::string& scriptUrl() const { return _script_url; }

 private:
  std::string _game_name;
  std::string _domain_url;
  std::string _script_url;
  warnings::Messenger _messenger{"Logger"};
};

using LoggerPtr = std::shared_ptr<Logger>;

}  // namespace game_engine::log
