#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/entity/Entity.h"
#include "runtime/geom/Point.h"

namespace particles {

// A chain of small library clips that follow the pointer with a lag, one behind the other,
// and fade and shrink while the pointer rests.
//
// The trail keeps lag x pieces recent pointer positions, oldest first; piece i stands at
// position i x lag, so piece 0 is the tail and the last piece, drawn on top, the head.
class MouseTrail : public game_engine::entity::Entity {
  RT_OBJECT(MouseTrail, game_engine::entity::Entity)

  static constexpr double REST_DISTANCE = 10;
  // The pointer rests when its newest position equals the one this many entries before.
  static constexpr std::size_t REST_LOOKBACK = 4;
  static constexpr double FADE_FRAMES = 8;
  static constexpr double SHRINK_FRAMES = 10;
  static constexpr double REST_SCALE = 0.7;
  static inline const std::string NAME_DELIM = ",";

  static void describe(runtime::ClassBuilder<MouseTrail>& b);

  // ---- editor-set ----
  // Comma-separated library class names of the pieces; whitespace in it is ignored.
  std::string class_name;
  double clones_number = 0;
  int32_t delay = 1;
  // Frames of each piece's move to its new place; 0 moves at once.
  double _speed = 0;
  bool _fade = true;
  bool _scale = true;
  bool _shuffle = false;

  void construct() override;

  // A new set of pieces, following the pointer on every frame tick.
  void enable();
  // Takes the pieces off the display, forgets the positions and stops following.
  void disable();

  const std::vector<runtime::DisplayObjectPtr>& pieces() const { return _pieces; }
  const std::deque<runtime::Point>& positions() const { return _positions; }
  const std::vector<std::string>& classNames() const { return _class_names; }
  int32_t lag() const { return _lag; }
  bool following() const { return _following; }

 protected:
  void create() override;

 private:
  static std::string withoutWhitespace(const std::string& text);
  void loadTemplates();
  void makePieces();
  const runtime::DisplayObject& nextTemplate();
  void removePieces();
  void startFollowing();
  void stopFollowing();
  void follow();
  bool pointerRests(const runtime::Point& pointer) const;
  void moveTo(runtime::DisplayObject& piece, const runtime::Point& to);
  void fadeAndShrink();
  void showAtFullSize();

  int32_t _lag = 1;
  std::vector<std::string> _class_names;
  std::vector<runtime::DisplayObjectPtr> _templates;
  std::size_t _template_index = 0;
  std::vector<runtime::DisplayObjectPtr> _pieces;
  std::deque<runtime::Point> _positions;
  bool _following = false;
};

}  // namespace particles
