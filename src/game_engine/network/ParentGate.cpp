#include "game_engine/network/ParentGate.h"

#include "game_engine/global/EngineSettings.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/platform/Console.h"
#include "runtime/platform/Random.h"

namespace game_engine::network {

RT_REGISTER(ParentGate, "game_engine.network")

namespace {

constexpr uint32_t FIRST_DIGIT_KEY = 48, FIRST_KEYPAD_DIGIT_KEY = 96;
constexpr char ANSWER_PLACEHOLDER = '_';

// Both factors from six to nine: products from 36 to 81, always two digits, so one random tap
// never passes; multiplication this far is beyond the children the gate stops.
constexpr int LOWEST_FACTOR = 6, FACTOR_COUNT = 4;
const char* const FACTOR_WORDS[FACTOR_COUNT] = {"six", "seven", "eight", "nine"};

std::weak_ptr<ParentGate>& shownSlot() {
  static std::weak_ptr<ParentGate> gate;
  return gate;
}

int drawFrom(int low, int count) { return low + static_cast<int>(runtime::Random::next() * count) % count; }

}  // namespace

bool ParentGate::required() { return global::EngineSettings::text(global::EngineSettings::PARENT_GATE) == "true"; }

std::shared_ptr<ParentGate> ParentGate::shown() { return shownSlot().lock(); }

void ParentGate::ask(std::function<void()> open) {
  if (auto old = shown()) old->close();
  runtime::Stage* stage = runtime::Stage::current();
  if (!stage) return;
  auto gate = runtime::make<ParentGate>();
  if (!gate->getChildByName(QUESTION)) {
    // A library without the gate cannot let a parent through: the link stays shut.
    runtime::Console::print("[ParentGate] the library has no parent gate: the link stays closed");
    return;
  }
  gate->_open = std::move(open);
  stage->addChild(gate);
  shownSlot() = gate;
}

void ParentGate::construct() {
  entity::Entity::construct();
  stop();
  drawQuestion();
  showQuestion();
  showTyped();
  armTiles();
  listenToKeys();
}

void ParentGate::drawQuestion() {
  _first = drawFrom(LOWEST_FACTOR, FACTOR_COUNT);
  _second = drawFrom(LOWEST_FACTOR, FACTOR_COUNT);
}

std::string ParentGate::question() const {
  return std::string(FACTOR_WORDS[_first - LOWEST_FACTOR]) + " times " + FACTOR_WORDS[_second - LOWEST_FACTOR];
}

void ParentGate::showQuestion() {
  if (auto field = std::dynamic_pointer_cast<runtime::TextField>(getChildByName(QUESTION))) field->setText(question());
}

void ParentGate::showTyped() {
  if (auto field = std::dynamic_pointer_cast<runtime::TextField>(getChildByName(ANSWER))) {
    std::string shown = _typed;
    shown.resize(ANSWER_DIGITS, ANSWER_PLACEHOLDER);
    field->setText(shown);
  }
}

void ParentGate::armTiles() {
  // The tiles are the library's buttons; their releases bubble here. Heard on the gate rather than
  // given to each button, so the gate needs no button of its own and sits below the buttons that
  // lead out through it.
  listenWhileVisible(this, runtime::MouseEvent::MOUSE_UP, runtime::fn(this, &ParentGate::onTileReleased));
}

void ParentGate::listenToKeys() {
  listenOnceWhileVisible(this, runtime::Event::ADDED_TO_STAGE, runtime::fn([this](const runtime::Value&) {
    if (auto* s = stage()) listenWhileVisible(s, runtime::KeyboardEvent::KEY_DOWN, runtime::fn(this, &ParentGate::onKeyDown));
  }));
}

void ParentGate::onTileReleased(const runtime::Value& event) {
  auto e = event.as<runtime::Event>();
  auto* tile = e ? dynamic_cast<runtime::DisplayObject*>(e->target()) : nullptr;
  if (!tile) return;
  const std::string& name = tile->name();
  if (name == CLOSE_BUTTON) return close();
  if (name.size() != DIGIT_TILE_PREFIX.size() + 1 || name.compare(0, DIGIT_TILE_PREFIX.size(), DIGIT_TILE_PREFIX) != 0) return;
  char digit = name.back();
  if (digit >= '0' && digit <= '9') pressDigit(digit - '0');
}

void ParentGate::onKeyDown(const std::shared_ptr<runtime::KeyboardEvent>& event) {
  if (!event) return;
  const uint32_t key = event->keyCode;
  if (key == KEY_ESCAPE) return close();
  if (key >= FIRST_DIGIT_KEY && key < FIRST_DIGIT_KEY + 10) return pressDigit(static_cast<int>(key - FIRST_DIGIT_KEY));
  if (key >= FIRST_KEYPAD_DIGIT_KEY && key < FIRST_KEYPAD_DIGIT_KEY + 10)
    pressDigit(static_cast<int>(key - FIRST_KEYPAD_DIGIT_KEY));
}

bool ParentGate::isComplete() const { return _typed.size() >= ANSWER_DIGITS; }

void ParentGate::pressDigit(int digit) {
  if (isComplete() || digit < 0 || digit > 9) return;
  _typed.push_back(static_cast<char>('0' + digit));
  showTyped();
  if (!isComplete()) return;
  if (std::stoi(_typed) == _first * _second) pass();
  else askAgain();
}

void ParentGate::askAgain() {
  // Another question each time: guessing on at one question never pays.
  const int first = _first, second = _second;
  do drawQuestion();
  while (_first == first && _second == second);
  _typed.clear();
  showQuestion();
  showTyped();
}

void ParentGate::pass() {
  auto keep = self<ParentGate>();  // alive through its own removal
  auto open = std::move(_open);
  close();
  if (open) open();
}

void ParentGate::close() {
  auto keep = self<ParentGate>();
  _open = nullptr;
  if (shown().get() == this) shownSlot().reset();
  if (auto* p = parent()) p->removeChild(self<runtime::DisplayObject>());
}

}  // namespace game_engine::network
