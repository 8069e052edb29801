#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Entity.h"

namespace game_engine::body {

// The dressable character: a clip whose direct children include its wearable items. The same
// object is carried from screen to screen once a unit hands it on (it is moved, never copied),
// so what the player dressed is exactly what later screens show.
class Body : public entity::Entity {
  RT_OBJECT(Body, entity::Entity)

  Body() = default;
  void construct() override;

  // Stops the timeline of every item child.
  void stopItems();
  // The texts of the values joined with "_"; no value gives the empty text.
  static std::string constructName(const runtime::ValueList& values);
  // The direct child whose instance name is exactly the values joined with "_", or null.
  runtime::DisplayObjectPtr grab(const runtime::ValueList& values) const;
  // Every direct child, of any kind, whose instance name contains the text, back to front.
  std::vector<runtime::DisplayObjectPtr> getElementsByName(const std::string& text) const;
  // Every item child, back to front.
  std::vector<runtime::DisplayObjectPtr> getItems() const;

  // Puts this (kept) body in the place of `stage_body` inside an entity parent: position and
  // scale copied, same child index, creation off so it shows as a still picture.
  void replaceBody(const runtime::DisplayObjectPtr& stage_body);
  // A new plain body with this body's pose; empty for bodies of derived classes.
  std::shared_ptr<Body> clone();

 protected:
  static inline const std::string NAME_SEP = "_";
  static inline const std::string ITEM_TAG = "item";

  // A clip whose instance name contains "item" anywhere.
  bool isItem(const runtime::DisplayObject& node) const;
  // Every item child: alpha 0 and timeline stopped.
  void hideItems();
};

using BodyPtr = std::shared_ptr<Body>;

}  // namespace game_engine::body
