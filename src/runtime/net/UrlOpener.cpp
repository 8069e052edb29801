/*
 * Decides whether an address may be opened by testing for emptiness, then control characters, then
 * the scheme; the first failed test gives the reason.
 */
#include "runtime/net/UrlOpener.h"

#include <cctype>

namespace runtime::net {

namespace {

// Only `s` is folded, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::string UrlOpener::refusalReason(const std::string& url) {
  if (url.empty()) return "no address";
  for (char c : url) {
    // As a signed char, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "the address holds a control character";
  }
  if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://") && !startsWithNoCase(url, "file:"))
    return "only http, https and file addresses are opened";
  return {};
}

}  // namespace runtime::net
