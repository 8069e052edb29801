/*
 * Fills the loader's list with one array per entry: the sound, then a volume if the entry sets
 * one.
 */
#include "fclass/sunet/Sunet.h"

#include "game_engine/sound/LibrarySound.h"

namespace fclass::sunet {

RT_REGISTER(Sunet, "fclass.sunet")

const std::vector<Sunet::Entry>& Sunet::entries() {
  static const std::vector<Entry> list = {{"PutItemDressup", -1}, {"Music", 0.6}, {"Click", 0.2}};
  return list;
}

void Sunet::construct() {
  SoundLoader::construct();
  list.clear();
  for (const Entry& entry : entries()) {
    runtime::ValueList item;
    item.push_back(librarySound(entry.sound));
    // "PutItemDressup" at -1 gives a one-element array, "Music" a pair ending in 0.6. A missing
    // sound leaves an empty first element, so the volume keeps its place.
    if (entry.volume >= 0) item.emplace_back(entry.volume);
    list.push_back(runtime::Value::array(std::move(item)));
  }
}

runtime::Value Sunet::librarySound(const std::string& name) {
  const runtime::Class* cls = runtime::Class::forName(name);
  if (!cls) return runtime::Value();
  return runtime::Value(std::dynamic_pointer_cast<game_engine::sound::LibrarySound>(cls->create()));
}

}  // namespace fclass::sunet
