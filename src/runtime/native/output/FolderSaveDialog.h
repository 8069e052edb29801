#pragma once

#include <string>

#include "runtime/output/SaveDialog.h"

namespace runtime::native::output {

// Saves straight into one folder without asking: the `--save-dir` folder of headless runs, or
// the player's pictures folder where no desktop chooser exists. Never replaces a file. Removes
// the stale temporaries of killed saves (SaveTemporaries) in its folder when made and when done.
class FolderSaveDialog : public runtime::output::SaveDialog {
 public:
  explicit FolderSaveDialog(std::string folder, std::string fallbackName = "picture");
  ~FolderSaveDialog() override;
  FolderSaveDialog(const FolderSaveDialog&) = delete;
  FolderSaveDialog& operator=(const FolderSaveDialog&) = delete;

  runtime::output::SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) override;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string fallbackName_;
};

}  // namespace runtime::native::output
