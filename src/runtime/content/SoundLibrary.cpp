/*
 * Keeps the sound records in a plain list searched by class name, with the installed library
 * attached to the current Player.
 */
#include "runtime/content/SoundLibrary.h"
#include "runtime/core/Player.h"

namespace runtime {

namespace {
SoundLibrary& installed() {
  return Player::current().attached<SoundLibrary>();
}
}  // namespace

void SoundLibrary::add(Record record) {
  for (Record& r : records_) {
    if (r.className == record.className) {
      // Replacing in place keeps class names unique, so find() can stop at its first match.
      r = std::move(record);
      return;
    }
  }
  records_.push_back(std::move(record));
}

const SoundLibrary::Record* SoundLibrary::find(const std::string& class_name) const {
  for (const Record& r : records_) {
    if (r.className == class_name) return &r;
  }
  return nullptr;
}

const SoundLibrary& SoundLibrary::current() { return installed(); }
void SoundLibrary::install(SoundLibrary library) { installed() = std::move(library); }

}  // namespace runtime
