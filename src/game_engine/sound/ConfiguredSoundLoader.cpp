/*
 * Turns the editor-set list of names into the entries that the base loader registers. Creation
 * resolves each item to an instance of the named library class, keeps those that resolve, and then
 * hands over to the base.
 */
#include "game_engine/sound/ConfiguredSoundLoader.h"

#include "game_engine/sound/LibrarySound.h"
#include "game_engine/warnings/Warning.h"
#include "runtime/core/Array.h"

namespace game_engine::sound {

RT_REGISTER(ConfiguredSoundLoader, "game_engine.sound")

void ConfiguredSoundLoader::describe(runtime::ClassBuilder<ConfiguredSoundLoader>& b) {
  b.field("sounds", &ConfiguredSoundLoader::sounds);
}

runtime::Value ConfiguredSoundLoader::entryFor(const runtime::Value& item) {
  auto parts = item.asArray();
  std::string name = parts ? (parts->empty() ? "" : parts->at(0).toString()) : item.toString();
  const runtime::Class* cls = runtime::Class::forName(name);
  auto sound = cls ? std::dynamic_pointer_cast<LibrarySound>(cls->create()) : nullptr;
  if (!sound) {
    warnings::Warning::show("ConfiguredSoundLoader", "The library has no sound named", name);
    return runtime::Value();
  }
  runtime::ValueList entry{runtime::Value(sound)};
  // A second element that is not a number is dropped: ["Music", 0.6] gives the sound and 0.6,
  // ["Music", "loud"] the sound alone.
  if (parts && parts->size() > 1 && parts->at(1).isNumber()) entry.push_back(parts->at(1));
  return runtime::Value::array(std::move(entry));
}

void ConfiguredSoundLoader::create() {
  list.clear();
  auto items = sounds.asArray();
  if (items) {
    for (const runtime::Value& item : items->items) {
      runtime::Value entry = entryFor(item);
      if (!entry.isUndefined()) list.push_back(std::move(entry));
    }
  }
  // The base registers what `list` holds at this call, so the entries must be complete by now.
  SoundLoader::create();
}

}  // namespace game_engine::sound
