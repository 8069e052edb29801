/*
 * Sorts out what lies at a path and reads plain files up to a size limit.
 */
#include "runtime/platform/FileKind.h"

#include <filesystem>
#include <fstream>

namespace runtime {

namespace fs = std::filesystem;

std::string FileKind::nonRegular(const std::string& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // A path whose status fails looks like a regular file here, so readBounded() goes on and reports
  // the failed open.
  if (ec) return "";
  switch (status.type()) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "";
  }
}

bool FileKind::exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::status(path, ec));
}

Result<std::string> FileKind::readBounded(const std::string& path, std::size_t max_bytes) {
  // Checked before opening, because opening a FIFO can itself block.
  std::string kind = nonRegular(path);
  if (!kind.empty()) return Failure{"is " + kind + ", not a file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{"cannot be opened"};
  // Read one byte past the bound: a file that grows while it is read is refused too.
  std::string bytes(max_bytes + 1, '\0');
  // With max_bytes 4 the buffer holds 5: a 3-byte file gives 3 and is trimmed, a 9-byte one gives
  // 5 and is refused.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::size_t got = static_cast<std::size_t>(in.gcount());
  if (got > max_bytes) return Failure{"is larger than " + std::to_string(max_bytes) + " bytes"};
  bytes.resize(got);
  return bytes;
}

}  // namespace runtime
