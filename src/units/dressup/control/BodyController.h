#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/body/Body.h"
#include "units/dressup/control/DependenceConditions.h"
#include "units/dressup/control/DressHistory.h"
#include "units/dressup/control/LayerStacks.h"
#include "units/dressup/control/MainController.h"
#include "units/dressup/util/MaskManager.h"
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

  // ---- undo ----
  // From now on the looks before the last `depth` changes are kept (item presses, reset and
  // whatever a game runs as one change, such as its random dressing).
  void keepHistory(std::size_t depth = DressHistory::DEFAULT_DEPTH);
  bool canUndo() const { return _history && !_history->empty(); }
  std::size_t undoSteps() const { return _history ? _history->size() : 0; }
  // Puts back exactly what was shown before the last change; false when there is none.
  bool undo();
  // Runs `change` as one step of the history (the changes it makes inside are part of it); a
  // change that shows nothing new is no step.
  void asOneChange(const std::function<void()>& change);

  // ---- layer stacks, masks, dependences and saved state ----
  void createStack(const LayerStacks::StackDefinition& definition);
  // After the createStack calls: marks the stack items and computes the barriers.
  void stackProcessing();
  // [parent ids, child ids, further child ids ...]
  void addDependenceCondition(const DependenceConditions::Condition& condition);
  // After the addDependenceCondition calls: the dependence map, registered as "btn_states".
  void processDependenceExistance();
  // Each inner list holds mask clips (or further lists of them); a mask cuts the elements of
  // the items named by the id parts of its instance name.
  void setUpMasks(const runtime::Value& lists);
  // The mask is on exactly while the body's child of that instance name is visible.
  void addMaskItemCond(const std::string& item_name, const runtime::DisplayObjectPtr& mask);
  // Into the shared saved table, put back by the next controller built in the run.
  void saveBodyState();
  void clearBodyState();

  // ---- drag mode ----
  // The items of the drag ids (given to the buttons controller) can be dragged off the body
  // onto the button zone.
  void initDraggable();
  // A press on an element of a stack item.
  void chooseStackItem(const runtime::Value& event);
  // A body copy dropped on the button zone.
  void handleClone(const runtime::ClipPtr& element);

  // ---- queries ----
  const game_engine::body::BodyPtr& character() const { return _char; }
  // The item of that id, or null.
  util::CharItemPtr itemById(uint32_t id) const;
  // The category of that id (from 1), or null.
  util::CharCategoryPtr categoryById(uint32_t cid) const;
  const util::CharItemPtr& activeItem() const { return _active_item; }
  const LayerStacks& stacks() const { return _stacks; }
  // Null until masks are set up.
  const util::MaskManager* maskManager() const { return _mask_manager.get(); }

 protected:
  void itemChoice(uint32_t item_id, uint32_t type_id);
  void chooseFromNumbers(const std::vector<int32_t>& ids);
  void takeEverythingOff();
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
  // Every item listed under the clip's item id in the dependence map comes off.
  void takeOffDependants(const runtime::DisplayObject& clip);
  util::MaskManager& masks();
  // The saved table's key of an item: "<item id>_saved_item".
  static std::string savedKey(uint32_t item_id);

  game_engine::body::BodyPtr _char;
  // Present once categories are configured.
  std::optional<std::vector<util::CharCategoryPtr>> _category_arr;
  std::vector<uint32_t> _item_cat;
  std::vector<util::CharItemPtr> _def_it;
  std::vector<std::vector<util::CharItemPtr>> _excl_arr;
  std::vector<IdList> _cat_pair;
  std::vector<IdList> _independent_item_exclusion;
  util::CharItemPtr _active_item;

  // One mask condition: the body child (by instance name) whose visibility switches the mask.
  struct MaskCondition {
    std::string item;
    runtime::DisplayObjectPtr msk;
  };
  DressHistory::Look currentLook() const;
  std::unique_ptr<DressHistory> _history;
  bool _in_change = false;

  LayerStacks _stacks;
  DependenceConditions _dependence_conditions;
  std::unique_ptr<util::MaskManager> _mask_manager;
  std::vector<MaskCondition> _mask_conditions;
};

using BodyControllerPtr = std::shared_ptr<BodyController>;

}  // namespace units::dressup::control
