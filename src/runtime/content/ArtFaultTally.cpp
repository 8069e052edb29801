/*
 * Folds faults with the same file and reason into the line of the first one, rewriting it with a
 * growing count. Entries hold indexes into the caller's list, so its lines must keep their places
 * between calls.
 */
#include "runtime/content/ArtFaultTally.h"

namespace runtime {

void ArtFaultTally::add(ContentErrors& errors, const ContentError& fault, const std::string& file,
                        const std::string& reason) {
  std::string key = file + '\n' + reason;
  auto it = entries_.find(key);
  // An index beyond the list means the list was emptied or swapped, so the count starts afresh.
  if (it == entries_.end() || it->second.index >= errors.size()) {
    entries_.insert_or_assign(key, Entry{errors.size(), 1, fault});
    errors.push_back(fault);
    return;
  }
  Entry& entry = it->second;
  ++entry.placements;
  const ContentError& first = entry.first;
  // Built from the saved first fault, so the note about the count is replaced instead of repeated.
  errors[entry.index] = ContentError(first.file(), first.line(), first.column(), first.path(),
                                     first.message() + " (the same fault for " + std::to_string(entry.placements) +
                                         " placements of this art)");
}

}  // namespace runtime
