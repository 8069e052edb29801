/*
 * Reduces the proposed name to a file name, with the fallback at hand, and passes it to
 * SafeFileWriter::writeNew, which numbers names already taken.
 */
#include "runtime/native/output/FolderSaveDialog.h"

#include "runtime/native/output/SafeFileWriter.h"
#include "runtime/output/SafeFileName.h"

namespace runtime::native::output {

runtime::output::SaveResult FolderSaveDialog::save(const std::vector<std::uint8_t>& bytes,
                                                   const std::string& proposedName) {
  return SafeFileWriter::writeNew(folder_, runtime::output::SafeFileName::reduce(proposedName, fallbackName_), bytes);
}

}  // namespace runtime::native::output
