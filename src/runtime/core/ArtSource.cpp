/*
 * Holds the program's one art source; install() releases the slot's hold on the previous one, so
 * don't keep a pointer from installed() across it.
 */
#include "runtime/core/ArtSource.h"

namespace runtime {

namespace {
std::shared_ptr<ArtSource>& slot() {
  static std::shared_ptr<ArtSource> source;
  return source;
}
}  // namespace

ArtSource* ArtSource::installed() { return slot().get(); }
void ArtSource::install(std::shared_ptr<ArtSource> source) { slot() = std::move(source); }

}  // namespace runtime
