#pragma once

#include <string>

#include "runtime/core/Value.h"
#include "units/dressup/Dressup.h"

namespace units::dressup {

// A dress-up unit configured entirely by its editor-set parameters, so that a content library
// can use every feature of the dress-up without code of its own:
//   categories       [[1, 2, 3], [4, 5]]           lists of item ids; category ids from 1
//   default_items    [[6, [4, 5]]]                 [default item id, category (by first item) ...]
//   category_exclusion [[[1], [4, 5]]]           groups of categories (by first item): the first
//                                                  and each other one take each other off
//   item_exclusion   [[3, 7]]                      groups of item ids of which one at a time is worn
//   item_type_defaults [9, 12]                     items that go back to type 1 instead of coming off
//   doll_creator     false
//   stacks           [[[7, 8, 9]]]                 stack definitions: entries of ids or id lists
//   dependences      [[[2], [9]]]                  [parent ids, child ids, further child ids ...]
//   masks            [["mask_10"]]                 lists of the body's mask clips by instance name
//   mask_conditions  [["item_2_1_1", "mask_10"]]   [body child name, mask name]: on while visible
//   drag_items       [2, 3]                        items dragged from their buttons and off the body
//   save_state       false                         keep the dressed state when the unit ends
//   wait_for_cover   true                          false: buttons work at once (no game around it)
//   undo             false                         keep the last 20 changes for "undo_button"
//   random_button    ""                            instance name of a button of the unit that
//                                                  dresses at random: one item of every category,
//                                                  one undo step
//   random_skip      [24]                          item ids random dressing never picks
//   hand_on          false                         next hands the dressed body on to the next unit
class ConfiguredDressup : public Dressup {
  RT_OBJECT(ConfiguredDressup, Dressup)
  static void describe(runtime::ClassBuilder<ConfiguredDressup>& b);

  ConfiguredDressup() = default;

  runtime::Value categories;
  runtime::Value default_items;
  runtime::Value category_exclusion;
  runtime::Value item_exclusion;
  runtime::Value item_type_defaults;
  bool doll_creator = false;
  runtime::Value stacks;
  runtime::Value dependences;
  runtime::Value masks;
  runtime::Value mask_conditions;
  runtime::Value drag_items;
  bool save_state = false;
  bool wait_for_cover = true;
  bool undo = false;
  std::string random_button;
  runtime::Value random_skip;
  bool hand_on = false;

  void clickNext() override;
  // After a reset, one item of every category (those of random_skip left out), as one change.
  void randomDressing();

 protected:
  void create() override;
  void init() override;
  void initBodyController() override;
  void destroy() override;

 private:
  void configureExclusions();
  void configureMasks();
  void armRandomButton();
  // The items of a category random dressing may pick: those the body has, random_skip left out.
  std::vector<uint32_t> randomCandidates(const std::vector<uint32_t>& category) const;
  // A mask clip of the body (or else of the unit) by instance name.
  runtime::DisplayObjectPtr maskNamed(const std::string& name) const;
};

}  // namespace units::dressup
