/*
 * Keeps a two-level store attached to the current player: identifier to record, then name to a
 * shared array. Storing a value creates whatever level is missing, while the getters look up with
 * find and leave the store as it was. Arrays are handed out by pointer, so a caller that changes
 * one changes the stored list.
 */
#include "game_engine/util/Memory.h"

#include <map>
#include <unordered_map>

#include "runtime/platform/Random.h"
#include "runtime/core/Player.h"

namespace game_engine::util {

using runtime::ArrayPtr;
using runtime::Value;

namespace {
using Record = std::map<std::string, ArrayPtr>;

struct Kept {
  std::unordered_map<std::string, Record> records;
};
std::unordered_map<std::string, Record>& store() { return runtime::Player::current().attached<Kept>().records; }

const std::string kIdChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";

std::string drawId() {
  std::string id;
  id.reserve(Memory::ID_SIZE);
  for (int i = 0; i < Memory::ID_SIZE; ++i) id.push_back(kIdChars[runtime::Random::below(kIdChars.size())]);
  return id;
}
}  // namespace

std::string Memory::registerId() {
  std::string id;
  // Draws again while the identifier is taken, so a new record cannot fall together with an
  // existing one.
  do {
    id = drawId();
  } while (store().count(id));
  store()[id];
  return id;
}

bool Memory::hasRecord(const std::string& id) { return store().count(id) > 0; }

ArrayPtr Memory::storeValue(const std::string& id, const std::string& name, const Value& value, bool reset) {
  ArrayPtr& list = store()[id][name];
  // A reset puts a new array in the slot, so a pointer handed out earlier keeps the old values and
  // stops following the store.
  if (!list || reset) list = std::make_shared<runtime::Array>();
  list->push(value);
  return list;
}

ArrayPtr Memory::getArray(const std::string& id, const std::string& name) {
  auto rec = store().find(id);
  if (rec == store().end()) return nullptr;
  auto list = rec->second.find(name);
  return list == rec->second.end() ? nullptr : list->second;
}

Value Memory::getValue(const std::string& id, const std::string& name, int pos) {
  ArrayPtr list = getArray(id, name);
  if (!list || list->empty()) return Value::null();
  if (pos < 0) return list->items.back();
  if (static_cast<std::size_t>(pos) >= list->size()) return Value::null();
  return list->items[static_cast<std::size_t>(pos)];
}

void Memory::clear(const std::string& id, const std::string& name, int pos) {
  auto rec = store().find(id);
  if (rec == store().end()) return;
  if (name.empty()) {
    store().erase(rec);
    return;
  }
  auto list = rec->second.find(name);
  if (list == rec->second.end()) return;
  // Here a negative position drops the whole list, whereas in getValue it picks the last value.
  if (pos < 0) {
    rec->second.erase(list);
  } else if (static_cast<std::size_t>(pos) < list->second->size()) {
    list->second->removeAt(static_cast<std::size_t>(pos));
  }
}

}  // namespace game_engine::util
