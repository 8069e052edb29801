/*
 * Holds one save open while a separate chooser program runs. save() starts the program and stores
 * the bytes and the handler; poll() returns at once until the program has ended, then takes the
 * path from its output, writes the file and reports the result. A set chooser_ marks the save as
 * open.
 */
#include "runtime/native/output/ChooserSaveDialog.h"

#include "runtime/native/output/SafeFileWriter.h"
#include "runtime/output/SafeFileName.h"

namespace runtime::native::output {

using runtime::output::SafeFileName;
using runtime::output::SaveResult;

namespace {

// zenity exits with 1 when the player cancels or closes the window.
constexpr int kCancelled = 1;

std::string firstLine(const std::string& text) {
  std::size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

bool ChooserSaveDialog::available(const std::string& program) { return process::ChildProcess::exists(program); }

SaveResult ChooserSaveDialog::save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) {
  if (chooser_) return SaveResult::failed("a save dialog is already open");
  std::string suggestion = startFolder_ + "/" + SafeFileName::reduce(proposedName, fallbackName_);
  std::vector<std::string> argv = {program_, "--file-selection", "--save", "--confirm-overwrite",
                                   "--title=Save picture", "--filename=" + suggestion};
  auto chooser = process::ChildProcess::spawn(argv, true);
  if (!chooser) return SaveResult::failed("cannot open the save dialog: " + chooser.reason());
  // Members change only after a successful start, so a failed one leaves the dialog ready for
  // another try.
  chooser_ = std::move(*chooser);
  bytes_ = bytes;
  onFinished_ = finishHandler();
  return SaveResult::pending();
}

void ChooserSaveDialog::poll() {
  if (!chooser_ || !chooser_->poll()) return;
  // chooser_ is emptied before the handler is called, so the handler may ask for the next save
  // without being refused.
  std::unique_ptr<process::ChildProcess> chooser = std::move(chooser_);
  std::vector<std::uint8_t> bytes = std::move(bytes_);
  bytes_.clear();
  std::string path = firstLine(chooser->output());
  SaveResult result;
  // The exit code is judged before the path, so cancelling is not taken for an error.
  if (chooser->exitCode() == kCancelled) result = SaveResult::cancelled();
  else if (chooser->exitCode() != 0) result = SaveResult::failed("the save dialog failed");
  else if (path.empty() || path[0] != '/') result = SaveResult::failed("the save dialog gave no file");
  else result = SafeFileWriter::replace(path, bytes);
  FinishHandler handler = std::move(onFinished_);
  onFinished_ = nullptr;
  finished(handler, result);
}

}  // namespace runtime::native::output
