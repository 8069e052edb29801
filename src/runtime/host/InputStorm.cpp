/*
 * Feeds a stage random input for long headless runs and tallies what happened. For each frame,
 * play() may first press a control not pressed before, then calls act() for one random action, and
 * only then steps the player, so the tick sees the input just given. Random choices all draw from
 * one seeded generator, so adding, removing or reordering a draw changes everything that follows
 * for a given seed. Presses are tallied by instance name, and that tally also decides which
 * controls still count as new.
 */
#include "runtime/host/InputStorm.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "runtime/display/Clip.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/host/HeadlessPlayer.h"

namespace runtime {

namespace {

// One hidden or fully transparent ancestor is enough to hide the node, so the whole parent chain
// is checked.
bool shown(const DisplayObject& node) {
  for (const DisplayObject* n = &node; n; n = n->parent()) {
    if (!n->visible() || n->alpha() <= 0) return false;
  }
  return true;
}

bool takesPresses(const DisplayObject& node) {
  if (auto* clip = dynamic_cast<const Clip*>(&node); clip && clip->buttonMode()) return true;
  return node.hasEventListener(MouseEvent::CLICK) || node.hasEventListener(MouseEvent::MOUSE_DOWN) ||
         node.hasEventListener(MouseEvent::MOUSE_UP);
}

// A node counts as within itself. This matters for buttons, where the hit is often a label or
// shape inside the control rather than the control.
bool isWithin(const DisplayObject* node, const DisplayObject& ancestor) {
  for (; node; node = node->parent()) {
    if (node == &ancestor) return true;
  }
  return false;
}

// The bounds are taken in stage coordinates because the pointer calls expect those, whatever the
// node's own position or scale.
Point middleOf(DisplayObject& node, Stage& stage) {
  Rectangle r = node.getBounds(&stage);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Only the text is lowered, so `word` must already be in lower case or it is not found.
bool containsNoCase(const std::string& text, const std::string& word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return it != text.end();
}

}  // namespace

InputStorm::InputStorm(StagePtr stage, uint64_t seed) : stage_(std::move(stage)), rng_(seed) {}

double InputStorm::uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng_); }

// Gives 0 to n - 1. `n` must be at least 1, since 0 - 1 wraps round to the largest uint32_t.
uint32_t InputStorm::below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }

// The thresholds are cumulative percentages: 35 nothing, 25 a move, 8 a button down, 8 a button
// up, 12 a control pressed, 6 a key, 5 typing and 1 the pointer leaving. Downs and ups are rolled
// apart, so drags and unpaired events occur too.
void InputStorm::act() {
  uint32_t roll = below(100);
  if (roll < 35) return;
  if (roll < 60) moveSomewhere();
  else if (roll < 68) stage_->pointerDown();
  else if (roll < 76) stage_->pointerUp();
  else if (roll < 88) pressAControl();
  else if (roll < 94) pressAKey();
  else if (roll < 99) typeSomething();
  else stage_->pointerLeave();
}

void InputStorm::moveSomewhere() {
  double w = stage_->stageWidth(), h = stage_->stageHeight();
  // One move in fifty goes to the extreme values, each axis picked on its own.
  if (below(50) == 0) {
    // Far off the stage, up to the ends of what a pointer coordinate can be.
    const double far[] = {-2147483648.0, 2147483648.0, -1e9, 1e9, -1, w + 1};
    stage_->pointerMove(far[below(6)], far[below(6)]);
    return;
  }
  stage_->pointerMove(uniform(0, w), uniform(0, h));
}

// Walks the tree from the stage down. A hidden node ends the walk for its whole subtree, and a
// control covered at its middle by something else is left out, because the hit test there returns
// a node outside it.
std::vector<DisplayObject*> InputStorm::reachableControls() const {
  std::vector<DisplayObject*> found;
  std::function<void(DisplayObject&)> walk = [&](DisplayObject& node) {
    if (!shown(node)) return;
    if (!node.name().empty() && takesPresses(node)) {
      Point m = middleOf(node, *stage_);
      if (isWithin(stage_->pointerTargetAt(m.x, m.y), node)) found.push_back(&node);
    }
    if (auto* c = dynamic_cast<DisplayContainer*>(&node)) {
      for (const auto& child : c->children()) walk(*child);
    }
  };
  walk(*stage_);
  return found;
}

void InputStorm::pressAControl() {
  std::vector<DisplayObject*> controls = reachableControls();
  if (controls.empty()) return;
  press(*controls[below(static_cast<uint32_t>(controls.size()))]);
}

// Returns after a single press, so the raw pointers gathered for this call are not used once
// handlers may have changed the tree. Two controls sharing a name count as one here.
bool InputStorm::pressANewControl() {
  for (DisplayObject* control : reachableControls()) {
    if (pressed_.count(control->name())) continue;
    press(*control);
    return true;
  }
  return false;
}

void InputStorm::press(DisplayObject& control) {
  ++pressed_[control.name()];
  Point m = middleOf(control, *stage_);
  stage_->pointerMove(m.x, m.y);
  stage_->pointerDown();
  stage_->pointerUp();
}

void InputStorm::pressAKey() {
  uint32_t code = below(256);
  bool shift = below(4) == 0;
  stage_->keyDown(code, code, shift);
  if (below(10) != 0) stage_->keyUp(code, code, shift);  // now and then a key stays down
}

void InputStorm::typeSomething() {
  // One to eight characters: a third of them from the printable range 32 to 126, the rest lower
  // case letters.
  uint32_t length = 1 + below(8);
  for (uint32_t i = 0; i < length; ++i) {
    char c = static_cast<char>(below(3) == 0 ? 32 + below(95) : 'a' + below(26));
    uint32_t key = 0, chr = 0;
    bool shift = false;
    HeadlessPlayer::keyForCharacter(c, key, chr, shift);
    stage_->keyDown(key, chr, shift);
    stage_->keyUp(key, chr, shift);
  }
}

void InputStorm::noteConsoleLine(const std::string& line) {
  if (!containsNoCase(line, "warning")) return;
  if (warnings_++ == 0) first_warning_ = line;
}

double InputStorm::residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages_total = 0, pages_resident = 0;
  if (!(statm >> pages_total >> pages_resident)) return 0;
  // The second figure counts pages, so 25600 pages of 4096 bytes come to 100 MB.
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string InputStorm::reportLine(long frame) const {
  char line[160];
  long presses = 0;
  for (const auto& [name, count] : pressed_) presses += count;
  std::snprintf(line, sizeof line, "storm: frame %ld, resident %.1f MB, warnings %ld, controls pressed %ld (%zu different)",
                frame, residentMegabytes(), warnings_, presses, pressed_.size());
  return line;
}

void InputStorm::play(HeadlessPlayer& player, long frames, long report_every,
                      const std::function<void(const std::string&)>& report) {
  // With the constants in the header, new controls are sought on frames 1 to 300, then on 304, 308
  // and so on. A quit request ends the loop early, but the closing report is still given.
  for (long frame = 1; frame <= frames && !player.quitRequested(); ++frame) {
    // Every control is pressed the first frame it can be, from frame 1 (a loading screen's link
    // before the game is set up); looked for on every frame at first, then every few.
    if (frame <= kEveryFrameSweep || frame % kSweepEvery == 0) pressANewControl();
    act();
    player.step();
    // The first test also keeps a `report_every` of 0 away from the modulo.
    if (report_every > 0 && frame % report_every == 0) report(reportLine(frame));
  }
  report(reportLine(player.ticksRun()));
  if (warnings_ > 0) report("storm: first warning: " + first_warning_);
  std::string names;
  for (const auto& [name, count] : pressed_) names += " " + name + "=" + std::to_string(count);
  report("storm: controls pressed:" + names);
}

}  // namespace runtime
