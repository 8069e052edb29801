/*
 * Picks, from a list of known names, the one closest to a name that was not found, and words it as
 * a hint. didYouMean() wraps nearest(), which compares lower-cased names with distance() and keeps
 * the best within a limit set by the name's length.
 */
#include "runtime/core/Suggestion.h"

#include <algorithm>
#include <cctype>

namespace runtime {

namespace {

std::string lower(const std::string& s) {
  std::string out = s;
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// A slip changes a letter in four, at most two of a long name.
std::size_t allowedEdits(const std::string& name) { return std::min<std::size_t>(2, std::max<std::size_t>(1, name.size() / 4)); }

}  // namespace

std::size_t Suggestion::distance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two swapped neighbours cost one edit instead of two replacements: "paly" to "play" takes
      // d[1][1] + 1 = 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

std::optional<std::string> Suggestion::nearest(const std::string& name, const std::vector<std::string>& known) {
  std::optional<std::string> best;
  // One above the limit, because the test below is strict: an eight-letter name allows 2 edits, so
  // 3 is the first distance refused. On a tie the earlier candidate stays.
  std::size_t best_distance = allowedEdits(name) + 1;
  const std::string wanted = lower(name);
  for (const std::string& candidate : known) {
    // An exact match means the name is not misspelt, so even a near candidate found earlier is
    // dropped.
    if (candidate == name) return std::nullopt;
    std::size_t d = distance(wanted, lower(candidate));
    if (d < best_distance) {
      best_distance = d;
      best = candidate;
    }
  }
  return best;
}

std::string Suggestion::didYouMean(const std::string& name, const std::vector<std::string>& known) {
  auto found = nearest(name, known);
  return found ? " (did you mean '" + *found + "'?)" : "";
}

}  // namespace runtime
