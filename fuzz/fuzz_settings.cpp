// Settings: the file's text up to the first NUL byte; after it, "key=value" lines given to
// --set overrides.
#include <sstream>

#include "FuzzInput.h"
#include "runtime/content/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = fuzz::text(data, size);
  std::size_t split = input.find('\0');
  runtime::ContentErrors errors;
  runtime::Settings settings = runtime::Settings::parse(input.substr(0, split), "settings.json", errors);
  if (split == std::string::npos) return 0;
  std::istringstream overrides(input.substr(split + 1));
  for (std::string line; std::getline(overrides, line);) {
    std::size_t eq = line.find('=');
    std::string error;
    if (eq != std::string::npos) settings.override(line.substr(0, eq), line.substr(eq + 1), error);
  }
  return 0;
}
