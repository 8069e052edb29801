#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "units/dressup/Dressup.h"

namespace fclass::makeoverDressUpDoll {

// This game's dress-up screen: seven categories with the underwear (item 31) as the default
// while no bag is worn, this game's buttons controller, a button that dresses the character at
// random, star bursts at random dressing, reset and every item press, undo over the last 20
// changes ("undo_button"), and the dressed character handed on at next.
class UpdatedDressUp : public units::dressup::Dressup {
  RT_OBJECT(UpdatedDressUp, units::dressup::Dressup)

  using IdList = units::dressup::control::BodyController::IdList;

  static inline const std::string ITEM_TAG = "item";
  static inline const std::string DELIM = "_";
  static inline const std::string RANDOM_BUTTON = "random_button";
  static inline const std::string PRESS_SOUND = "PutItemDressup";
  static constexpr uint32_t DEFAULT_ITEM = 31;
  static constexpr double BURST_DX = 717.4;
  static constexpr double BURST_DY = 373.4;

  // The items of one random dressing, in draw order: hair, outfit, shoes, accessory, bag.
  struct RandomLook {
    uint32_t hair = 0, outfit = 0, shoes = 0, accessory = 0, bag = 0;
  };

  UpdatedDressUp() = default;

  void clickNext() override;
  // Reset, then dress at random (see RandomLook); the items are shown directly.
  void randomDressing();

  const IdList& hair() const { return _hair; }
  const IdList& outfits() const { return _outfits; }
  const IdList& shoes() const { return _shoes; }
  const IdList& acc2() const { return _acc2; }
  const IdList& acc() const { return _acc; }
  const IdList& acc3() const { return _acc3; }
  const IdList& bags() const { return _bags; }
  const IdList& lenjerie() const { return _lenjerie; }
  const RandomLook& lastRandomLook() const { return _last_look; }

 protected:
  void init() override;
  void initBodyController() override;
  void initButtonsController() override;
  void handleReset(const runtime::Value& event) override;

 private:
  void makeItemLists();
  void starBurst();
  static RandomLook drawRandomLook();
  void showElement(uint32_t item, uint32_t part);
  void onRandomButton();

  IdList _hair, _outfits, _shoes, _acc2, _acc, _acc3, _bags, _lenjerie;
  RandomLook _last_look;
};

}  // namespace fclass::makeoverDressUpDoll
