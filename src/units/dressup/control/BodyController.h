#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_engine/body/Body.h"
#include "units/dressup/control/MainController.h"
#include "units/dressup/util/CharCategory.h"

namespace units::dressup::control {

// Applies the dress-up rules to a character: gathers the body's elements into items, and
// decides at every button press what is put on, what comes off, which type is shown and which
// colour is applied, following the categories, default items and exclusions it is given.
class BodyController : public MainController {
  RT_OBJECT(BodyController, MainController)

  static inline const std::string ITEM_TAG = "item";

  using IdList = std::vector<uint32_t>;
  // A default item and the categories (each named by its first item) whose wearing takes it
  // off; with no categories it is put on for good.
  struct DefaultTuple {
    uint32_t item_id = 0;
    std::vector<IdList> categories;
  };

  BodyController() = default;
  explicit BodyController(game_engine::body::BodyPtr body) : _char(std::move(body)) {}

  // Builds the items from the body's elements; the character then wears nothing.
  void construct() override;

  // ---- configuration (categories first) ----
  // Category ids follow the list order from 1; missing items leave empty entries.
  void createCategories(const std::vector<IdList>& lists);
  void setDefaultElements(const std::vector<DefaultTuple>& tuples);
  // Each group lists categories (by first item); the first and the others exclude each other.
  void categoryExclusion(const std::vector<std::vector<IdList>>& groups);
  // Records one group of items of which at most one is worn.
  void itemExclusion(const IdList& ids);
  // The items (first value of each list) that go back to type 1 instead of coming off.
  void setItemTypeDefault(const std::vector<IdList>& lists);
  // While on, choosing a worn item again does not take it off.
  void doll_creator(bool v) { shared().doll_creator = v; }

  // ---- play ----
  // The numbers of a button: [item id, type id, ...] or, for a colour button,
  // [0, type id, category id, colour slot].
  void handleItem(const std::vector<int32_t>& ids);
  // Every worn item of a category comes off; the default items come back.
  void resetCharacter();
  // No element shows the hand cursor.
  void stopDrag();

  // ---- queries ----
  const game_engine::body::BodyPtr& character() const { return _char; }
  // The item of that id, or null.
  util::CharItemPtr itemById(uint32_t id) const;
  // The category of that id (from 1), or null.
  util::CharCategoryPtr categoryById(uint32_t cid) const;
  const util::CharItemPtr& activeItem() const { return _active_item; }

 protected:
  void itemChoice(uint32_t item_id, uint32_t type_id);
  void colourChoice(uint32_t type_id, uint32_t category_id, uint32_t slot);
  void defaultRule();

 private:
  std::vector<runtime::ClipPtr> findElements() const;
  void buildItems(const std::vector<runtime::ClipPtr>& elements);
  // The id of the category whose first entry is the item named first in the list; 0 if none.
  uint32_t categoryStartingWith(const IdList& list) const;
  uint32_t categoryOf(uint32_t item_id) const;
  void applyExclusionGroups(const util::CharItemPtr& chosen);
  void applyCategoryExclusion(uint32_t category_id);
  // Steps of the optional layer stacks, dependences and masks at the end of every choice.
  void stackStep();
  void dependenceStep(const util::CharItemPtr& item);
  void maskStep();
  void applySavedState();

  game_engine::body::BodyPtr _char;
  // Present once categories are configured.
  std::optional<std::vector<util::CharCategoryPtr>> _category_arr;
  std::vector<uint32_t> _item_cat;
  std::vector<util::CharItemPtr> _def_it;
  std::vector<std::vector<util::CharItemPtr>> _excl_arr;
  std::vector<IdList> _cat_pair;
  std::vector<IdList> _independent_item_exclusion;
  util::CharItemPtr _active_item;
};

using BodyControllerPtr = std::shared_ptr<BodyController>;

}  // namespace units::dressup::control
