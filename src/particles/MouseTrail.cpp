/*
 * Draws a chain of display objects that trails the pointer. create turns the class names into
 * templates and makePieces builds the pieces from them; after that, follow runs on the frame
 * event, records the pointer in a fixed-length queue and sends each piece to an older or newer
 * entry of it. While the pointer rests near the head the pieces fade and shrink, otherwise they
 * show at full size. enable and disable rebuild and drop the pieces together with the listener.
 */
#include "particles/MouseTrail.h"

#include <cctype>
#include <cmath>

#include "particles/MouseTrailError.h"
#include "particles/PointerInput.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Random.h"
#include "runtime/services/Services.h"

namespace particles {

RT_REGISTER(MouseTrail, "particles")

namespace {

const std::string EMPTY_NAMES_WARNING =
    "Warning: MouseAnim: The \"Class names\" field of this element was not initialized, did you forgot to set it's "
    "component definition?";

runtime::tween::Tweener* tweens() { return runtime::services::Services::current().tweens.get(); }

std::string unknownClassMessage(const std::string& name) {
  return "MouseAnim: The name \"" + name + "\" was not found as a class to none of the elements in the Library";
}

}  // namespace

void MouseTrail::describe(runtime::ClassBuilder<MouseTrail>& b) {
  b.field("class_name", &MouseTrail::class_name);
  b.field("clones_number", &MouseTrail::clones_number);
  b.field("delay", &MouseTrail::delay);
  b.field("_speed", &MouseTrail::_speed);
  b.field("_fade", &MouseTrail::_fade);
  b.field("_scale", &MouseTrail::_scale);
  b.field("_shuffle", &MouseTrail::_shuffle);
}

void MouseTrail::construct() {
  Entity::construct();
  // Following starts now; the pieces exist once the trail is created, before its first step.
  startFollowing();
}

void MouseTrail::create() {
  Entity::create();
  if (class_name.empty()) runtime::Console::print(EMPTY_NAMES_WARNING);
  try {
    loadTemplates();
  } catch (const MouseTrailError& e) {
    // The trail is left without pieces; the rest of the game goes on.
    runtime::Console::print(std::string("Error: ") + e.what());
    stopFollowing();
    return;
  }
  // The queue length and the indexes in follow both depend on the lag, so it is a copy: a later
  // change of delay has no effect until create runs again.
  _lag = delay;
  makePieces();
}

std::string MouseTrail::withoutWhitespace(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) kept.push_back(c);
  }
  return kept;
}

void MouseTrail::loadTemplates() {
  _class_names.clear();
  _templates.clear();
  const std::string names = withoutWhitespace(class_name);
  std::size_t start = 0;
  while (true) {
    std::size_t end = names.find(NAME_DELIM, start);
    // The part after the last delimiter is stored before the loop ends, so text without a
    // delimiter gives one name.
    _class_names.push_back(names.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + NAME_DELIM.size();
  }
  for (const std::string& name : _class_names) {
    const runtime::Class* cls = runtime::Class::forName(name);
    // The instance proves that the class exists and makes a display object; makePieces later uses
    // only its class.
    auto instance = cls ? std::dynamic_pointer_cast<runtime::DisplayObject>(cls->create()) : nullptr;
    if (!instance) throw MouseTrailError(unknownClassMessage(name));
    _templates.push_back(instance);
  }
}

void MouseTrail::enable() {
  // Before create has loaded any templates there is nothing to build, so only the listener starts.
  if (!_templates.empty()) makePieces();
  startFollowing();
}

void MouseTrail::disable() {
  removePieces();
  _positions.clear();
  stopFollowing();
}

// Needs at least one template. Shuffled draws are independent, so a class can repeat; in order,
// two classes A and B with five pieces give A, B, B, B, B.
const runtime::DisplayObject& MouseTrail::nextTemplate() {
  if (_shuffle) return *_templates[runtime::Random::below(static_cast<uint32_t>(_templates.size()))];
  const runtime::DisplayObject& chosen = *_templates[_template_index];
  // The last class fills all remaining pieces.
  if (_template_index + 1 < _templates.size()) ++_template_index;
  return chosen;
}

void MouseTrail::makePieces() {
  // Dropping the old pieces first lets create and enable both call this without doubling the
  // trail.
  removePieces();
  _template_index = 0;
  const auto count = static_cast<int64_t>(clones_number);
  for (int64_t i = 0; i < count; ++i) {
    auto piece = std::dynamic_pointer_cast<runtime::DisplayObject>(nextTemplate().getClass().create());
    if (!piece) continue;
    PointerInput::off(*piece);
    addChild(piece);
    // Pieces stay invisible until showAtFullSize first runs.
    piece->setAlpha(0);
    _pieces.push_back(piece);
  }
  const runtime::Point pointer = PointerInput::pointerIn(*this);
  // Filled with the current pointer so that the trail starts there, not at the origin. The size
  // uses the pieces really made, since a failed creation is skipped above.
  _positions.assign(static_cast<std::size_t>(std::max<int64_t>(0, _lag)) * _pieces.size(), pointer);
  for (std::size_t i = 0; i < _pieces.size(); ++i) _pieces[i]->setPosition(pointer.x, pointer.y);
}

void MouseTrail::removePieces() {
  auto* facility = tweens();
  for (const auto& piece : _pieces) {
    // Tweens are cancelled first so that none goes on driving a piece that has left the trail.
    if (facility) facility->cancelTweensOf(*piece);
    if (piece->parent() == this) removeChild(piece);
  }
  _pieces.clear();
}

void MouseTrail::startFollowing() {
  // construct and enable both come here; the flag keeps the handler from being registered twice.
  if (_following) return;
  _following = true;
  listenWhileVisible(this, runtime::Event::ENTER_FRAME, runtime::fn(this, &MouseTrail::follow));
}

void MouseTrail::stopFollowing() {
  if (!_following) return;
  _following = false;
  stopListening(this, runtime::Event::ENTER_FRAME, runtime::fn(this, &MouseTrail::follow));
}

void MouseTrail::follow() {
  // Fewer than one piece or five positions is outside what the trail can follow.
  if (_pieces.empty() || _positions.size() <= REST_LOOKBACK) return;
  const runtime::Point pointer = PointerInput::pointerIn(*this);
  _positions.push_back(pointer);
  // One in, one out: the length stays at lag times pieces, which keeps the indexes below in range.
  _positions.pop_front();
  // Judged before the pieces move, because moveTo may place the head at once and change the
  // distance.
  const bool rests = pointerRests(pointer);
  // With a lag of 3 and 4 pieces the queue holds 12 positions and the pieces read 0, 3, 6 and 9.
  // The last piece is therefore the head, 2 frames behind the newest entry, 11.
  for (std::size_t i = 0; i < _pieces.size(); ++i) moveTo(*_pieces[i], _positions[i * static_cast<std::size_t>(_lag)]);
  if (rests) fadeAndShrink();
  else showAtFullSize();
}

bool MouseTrail::pointerRests(const runtime::Point& pointer) const {
  const runtime::DisplayObject& head = *_pieces.back();
  const bool near_head = std::hypot(pointer.x - head.x(), pointer.y - head.y()) < REST_DISTANCE;
  // Compares just two samples, so a pointer that left and came back between them counts as still.
  // The size check in follow keeps this index from wrapping below zero.
  const bool still = _positions.back() == _positions[_positions.size() - 1 - REST_LOOKBACK];
  return near_head && still;
}

void MouseTrail::moveTo(runtime::DisplayObject& piece, const runtime::Point& to) {
  auto* facility = tweens();
  if (_speed <= 0 || !facility) {
    // A position tween still running would overwrite the position set next.
    if (facility) facility->cancelTweensOf(piece, {"x", "y"});
    piece.setPosition(to.x, to.y);
    return;
  }
  runtime::tween::TweenOptions options;
  // The speed is a duration in frames, so a larger value makes the pieces slower.
  options.duration = _speed;
  options.useFrames = true;
  options.easing = runtime::tween::Easing::Linear;
  facility->to(piece.shared_from_this(), {{"x", to.x}, {"y", to.y}}, std::move(options));
}

void MouseTrail::fadeAndShrink() {
  auto* facility = tweens();
  if (!facility) return;
  // Fading and shrinking are separate tweens because each has its own switch and duration.
  for (const auto& piece : _pieces) {
    if (_fade) {
      runtime::tween::TweenOptions fade;
      fade.duration = FADE_FRAMES;
      fade.useFrames = true;
      fade.easing = runtime::tween::Easing::Linear;
      facility->to(piece, {{"alpha", 0}}, std::move(fade));
    }
    if (_scale) {
      runtime::tween::TweenOptions shrink;
      shrink.duration = SHRINK_FRAMES;
      shrink.useFrames = true;
      shrink.easing = runtime::tween::Easing::Linear;
      facility->to(piece, {{"scaleX", REST_SCALE}, {"scaleY", REST_SCALE}}, std::move(shrink));
    }
  }
}

void MouseTrail::showAtFullSize() {
  auto* facility = tweens();
  for (const auto& piece : _pieces) {
    // Only these properties are named, so the x and y tweens that moveTo started in the same frame
    // keep running.
    if (facility) facility->cancelTweensOf(*piece, {"alpha", "scaleX", "scaleY"});
    piece->setScaleX(1);
    piece->setScaleY(1);
    piece->setAlpha(1);
  }
}

}  // namespace particles
