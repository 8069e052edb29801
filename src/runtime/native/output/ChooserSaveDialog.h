#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/native/process/ChildProcess.h"
#include "runtime/output/SaveDialog.h"

namespace runtime::native::output {

// The desktop's file chooser (zenity), run as a separate program so the frame loop goes on
// while the player chooses. save() answers Pending; poll() writes the file once a name is
// chosen and reports the end. The chooser asks before it lets the player pick an existing
// file, so that file is replaced only on the player's word. One chooser at a time: a save
// asked for while one is open fails.
class ChooserSaveDialog : public runtime::output::SaveDialog {
 public:
  ChooserSaveDialog(std::string program, std::string startFolder, std::string fallbackName = "picture")
      : program_(std::move(program)), startFolder_(std::move(startFolder)), fallbackName_(std::move(fallbackName)) {}

  // Whether the chooser program is installed.
  static bool available(const std::string& program = "zenity");

  runtime::output::SaveResult save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) override;
  void poll() override;
  bool asksThePlayer() const override { return true; }
  bool open() const { return static_cast<bool>(chooser_); }

 private:
  std::string program_;
  std::string startFolder_;
  std::string fallbackName_;
  std::unique_ptr<process::ChildProcess> chooser_;
  std::vector<std::uint8_t> bytes_;
  FinishHandler onFinished_;  // of the save the open chooser is for
};

}  // namespace runtime::native::output
