/*
 * Splits the text at each match of the marker pattern and joins the pieces again with the values
 * in between. Each call resets the stored values and the counter, so one object can be reused for
 * many texts.
 */
#include "game_engine/util/MarkerReplacer.h"

#include <regex>

namespace game_engine::util {

MarkerReplacer::MarkerReplacer(std::optional<std::string> marker) : _marker(marker.value_or(DEFAULT_MARKER)) {}

std::string MarkerReplacer::replace(const std::string& text, const runtime::ValueList& values) {
  _values = values;
  _counter = 0;
  // An invalid pattern throws std::regex_error here, not in the constructor.
  const std::regex pattern(_marker);
  std::string result;
  std::size_t copied = 0;
  // Matches are taken on the original text, so a value that contains the marker is not
  // filled again.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const std::smatch& match = *it;
    const auto start = static_cast<std::size_t>(match.position(0));
    result.append(text, copied, start - copied);
    result += nextReplacement(match.str(0));
    copied = start + static_cast<std::size_t>(match.length(0));
  }
  // Adds the tail after the last match, or the whole text when nothing matched. With the one text
  // value x, "a%b%" becomes "axb%".
  result.append(text, copied, std::string::npos);
  return result;
}

std::string MarkerReplacer::nextReplacement(const std::string& matched) {
  if (_counter >= _values.size()) return matched;
  return _values[_counter++].toString();
}

}  // namespace game_engine::util
