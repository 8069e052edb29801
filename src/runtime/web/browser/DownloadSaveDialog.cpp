#include "runtime/web/browser/DownloadSaveDialog.h"

#include "runtime/output/SafeFileName.h"
#include "runtime/web/browser/PageCalls.h"

namespace runtime::web {

output::SaveResult DownloadSaveDialog::save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) {
  std::string name = output::SafeFileName::reduce(proposedName);
  std::string extension = output::SafeFileName::extension(name);
  const char* mime = extension == ".jpg" || extension == ".jpeg" ? "image/jpeg" : "application/octet-stream";
  if (!dressup_page_save(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), mime))
    return output::SaveResult::failed("the browser can neither download nor show the picture");
  return output::SaveResult::saved(name);
}

}  // namespace runtime::web
