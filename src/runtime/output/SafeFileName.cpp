/*
 * Turns a proposed name into one that fits a single folder entry. reduce() takes the last path
 * component, strips control and invisible characters, splits off the extension, trims the stem and
 * joins the two within the byte limit. numbered() splits and joins the same way but does no
 * cleaning, so it expects a name that reduce() has already made.
 */
#include "runtime/output/SafeFileName.h"

#include <cctype>

namespace runtime::output {

namespace {

constexpr std::size_t kMaxExtension = 10;

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string lastComponent(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The length in bytes of a character that reorders or hides text at `s[i]`: the C1 controls and
// the bidirectional marks, embeddings, overrides and isolates (U+202E shows "gpj.exe" as
// "exe.jpg"); 0 for anything else.
std::size_t invisibleControlAt(const std::string& s, std::size_t i) {
  // Reads past the end give 0, so a sequence cut short at the end of the string matches nothing.
  auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
  if (at(0) == 0xC2 && at(1) >= 0x80 && at(1) <= 0x9F) return 2;  // U+0080-U+009F
  if (at(0) == 0xD8 && at(1) == 0x9C) return 2;                   // U+061C arabic letter mark
  if (at(0) != 0xE2) return 0;
  if (at(1) == 0x80 && ((at(2) >= 0x8E && at(2) <= 0x8F) || (at(2) >= 0xAA && at(2) <= 0xAE))) return 3;  // U+200E-F, U+202A-E
  if (at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9) return 3;  // U+2066-U+2069
  return 0;
}

std::string withoutControls(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (std::size_t skip = invisibleControlAt(s, i)) {
      i += skip;
      continue;
    }
    if (!isControl(static_cast<unsigned char>(s[i]))) out.push_back(s[i]);
    ++i;
  }
  return out;
}

// A stem of only dots and blanks becomes empty, which sends reduce() to its fallback: ".." ends as
// "picture" by default.
std::string trimmedStem(std::string stem) {
  std::size_t first = stem.find_first_not_of(". \t");
  if (first == std::string::npos) return {};
  std::size_t last = stem.find_last_not_of(". \t");
  return stem.substr(first, last - first + 1);
}

// Cuts to at most `bytes`, backing off to the start of a UTF-8 character.
std::string cutUtf8(const std::string& s, std::size_t bytes) {
  if (s.size() <= bytes) return s;
  // s[end] is the first byte dropped; if it is a continuation byte (10xxxxxx), the cut lies inside
  // a character and moves back to that character's first byte.
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

std::string join(const std::string& stem, const std::string& suffix, const std::string& ext) {
  // Only the stem gives way: " (2)" and ".jpg" leave it 247 of 255 bytes. The subtraction is
  // unsigned, so suffix and extension must stay short; extension() returns at most 11 bytes.
  std::size_t room = SafeFileName::kMaxBytes - suffix.size() - ext.size();
  return cutUtf8(stem, room) + suffix + ext;
}

}  // namespace

std::string SafeFileName::extension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  // A final dot or a longer ending counts as part of the stem.
  if (ext.empty() || ext.size() > kMaxExtension) return {};
  for (char c : ext)
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return "." + ext;
}

std::string SafeFileName::reduce(const std::string& proposed, const std::string& fallback) {
  // Controls go before the extension is read, since one inside it would fail the
  // letters-and-digits test.
  std::string base = withoutControls(lastComponent(proposed));
  std::string ext = extension(base);
  // "a/ .photo .jpg" has the base " .photo .jpg", which splits into " .photo " and ".jpg" and ends
  // as "photo.jpg".
  std::string stem = trimmedStem(base.substr(0, base.size() - ext.size()));
  if (stem.empty()) stem = trimmedStem(withoutControls(lastComponent(fallback)));
  if (stem.empty()) stem = "file";
  return join(stem, "", ext);
}

std::string SafeFileName::numbered(const std::string& name, int n) {
  std::string ext = extension(name);
  std::string stem = name.substr(0, name.size() - ext.size());
  return join(stem, " (" + std::to_string(n) + ")", ext);
}

}  // namespace runtime::output
