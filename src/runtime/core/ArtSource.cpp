/*
 * Holds the installed art source in a slot attached to the current Player, which shares ownership
 * until another source is installed.
 */
#include "runtime/core/ArtSource.h"
#include "runtime/core/Player.h"

namespace runtime {

namespace {
struct InstalledArtSource {
  std::shared_ptr<ArtSource> source;
};
std::shared_ptr<ArtSource>& slot() { return Player::current().attached<InstalledArtSource>().source; }
}  // namespace

ArtSource* ArtSource::installed() { return slot().get(); }
void ArtSource::install(std::shared_ptr<ArtSource> source) { slot() = std::move(source); }

}  // namespace runtime
