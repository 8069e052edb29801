#include "game_engine/util/DictionaryKey.h"

#include <functional>

namespace game_engine::util {

using runtime::Value;

DictionaryKey::DictionaryKey(const Value& v) {
  if (auto f = v.asFunction()) {
    function_ = f;
    // Bindings of one object hash alike; sameAs tells their methods apart.
    address_ = f->isBound() ? static_cast<const void*>(f->boundObject()) : static_cast<const void*>(f.get());
    hash_ = std::hash<const void*>()(address_) ^ 0x9e3779b9u;
  } else if (auto o = v.asObject()) {
    object_ = o;
    address_ = o.get();
    hash_ = std::hash<const void*>()(address_);
  } else {
    plain_ = v.isUndefined() ? Value::null() : v;
    if (v.isText()) hash_ = std::hash<std::string>()(v.toString());
    else if (v.isNumber()) hash_ = std::hash<double>()(v.toNumber());
    else if (v.isBool()) hash_ = v.truthy() ? 1 : 2;
  }
}

Value DictionaryKey::value() const {
  if (function_) return Value(function_);
  if (address_) return Value(object_.lock());
  return plain_;
}

bool DictionaryKey::operator==(const DictionaryKey& o) const {
  if (function_ || o.function_) return function_ && o.function_ && function_->sameAs(*o.function_);
  if (address_ || o.address_) {
    // Same address and same owner: an address reused by a later object is another key.
    return address_ == o.address_ && !object_.owner_before(o.object_) && !o.object_.owner_before(object_);
  }
  return plain_.strictEquals(o.plain_);
}

}  // namespace game_engine::util
