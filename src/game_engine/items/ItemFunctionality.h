#pragma once

#include <memory>
#include <string>

#include "game_engine/callback/CallBackManager.h"
#include "game_engine/callback/ICallBack.h"
#include "runtime/core/Function.h"

namespace game_engine::items {

class Item;

// A pluggable behaviour of an item (dragging, dropping, glowing). It reports what happens to
// its item through its own callback lists; every callback gets the item as its first argument.
// An item holds at most one functionality of each kind.
class ItemFunctionality : public runtime::Object, public callback::ICallBack {
  RT_OBJECT(ItemFunctionality, runtime::Object)

  ItemFunctionality();

  const std::string& type() const { return _type; }
  // Attaches to an item that already lists this functionality (anything else is ignored);
  // null detaches: deactivation, then `clear`.
  void item(const std::shared_ptr<Item>& value);
  // The item attached last (a detached functionality still remembers it).
  std::shared_ptr<Item> item() const { return _item.lock(); }

  virtual void activate();
  virtual void deActivate();
  // Changes a setting that an active functionality has already applied: undo, change, apply.
  void reload(const runtime::FunctionPtr& operation = nullptr);

  // Only the types the functionality declares take callbacks; `info` and `lock` are unused.
  void addCB(const std::string& type, const runtime::Value& func, const runtime::Value& info = runtime::Value::null(),
             bool lock = false) override;
  void removeCB(const std::string& type, const runtime::Value& func = runtime::Value::null()) override;

  bool active = false;

 protected:
  virtual void init() {}
  virtual void clear() {}
  // Calls the type's callbacks with (item, extra...); true unless one answered false.
  template <class... A>
  bool callBack(const std::string& type, A&&... extra) {
    return cm->callArgs(type, runtime::ValueList{itemValue(), runtime::Value(std::forward<A>(extra))...});
  }

  std::string _type;
  std::weak_ptr<Item> _item;
  std::shared_ptr<callback::CallBackManager> cm;

 private:
  runtime::Value itemValue() const;
};

using ItemFunctionalityPtr = std::shared_ptr<ItemFunctionality>;

}  // namespace game_engine::items
