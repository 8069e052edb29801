/*
 * Reduces the proposed name, then writes the bytes in the folder before save() returns, with old
 * temporaries cleared at both ends of the object's life.
 */
#include "runtime/native/output/FolderSaveDialog.h"

#include "runtime/native/output/SafeFileWriter.h"
#include "runtime/native/output/SaveTemporaries.h"
#include "runtime/output/SafeFileName.h"

namespace runtime::native::output {

FolderSaveDialog::FolderSaveDialog(std::string folder, std::string fallbackName)
    : folder_(std::move(folder)), fallbackName_(std::move(fallbackName)) {
  // Uses the member, since the parameter has already been moved from.
  SaveTemporaries::removeStale(folder_);
}

FolderSaveDialog::~FolderSaveDialog() { SaveTemporaries::removeStale(folder_); }

runtime::output::SaveResult FolderSaveDialog::save(const std::vector<std::uint8_t>& bytes,
                                                   const std::string& proposedName) {
  return SafeFileWriter::writeNew(folder_, runtime::output::SafeFileName::reduce(proposedName, fallbackName_), bytes);
}

}  // namespace runtime::native::output
