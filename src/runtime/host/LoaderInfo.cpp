#include "runtime/host/LoaderInfo.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct Bytes {
  uint64_t loaded = 0;
  uint64_t total = 0;
};
struct Loaded {
  std::string url;
  Bytes bytes;
};
std::string& stored() { return Player::current().attached<Loaded>().url; }
Bytes& bytes() { return Player::current().attached<Loaded>().bytes; }
}  // namespace

const std::string& LoaderInfo::url() { return stored(); }
void LoaderInfo::setUrl(std::string url) { stored() = std::move(url); }

uint64_t LoaderInfo::bytesLoaded() { return bytes().loaded; }
uint64_t LoaderInfo::bytesTotal() { return bytes().total; }
void LoaderInfo::setBytes(uint64_t loaded, uint64_t total) { bytes() = {loaded, total}; }

std::string LoaderInfo::fileUrl(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // If the path cannot be made absolute, it is used as given.
  std::string text = (ec ? std::filesystem::path(path) : absolute.lexically_normal()).generic_string();
  std::string url = "file://";
  // The bytes are read as unsigned because isalnum needs that and a negative char would print as
  // more than two hex digits. A space becomes %20, and a UTF-8 é becomes %C3%A9.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      url += hex;
    }
  }
  return url;
}

}  // namespace runtime
