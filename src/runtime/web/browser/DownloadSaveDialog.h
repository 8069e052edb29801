#pragma once

#include "runtime/output/SaveDialog.h"

namespace runtime::web {

// Saves by a download under the proposed (made safe) name; where the browser cannot download,
// the page shows the picture full size for the player to keep or share.
class DownloadSaveDialog : public output::SaveDialog {
 public:
  output::SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) override;
};

}  // namespace runtime::web
