#pragma once

#include <string>

namespace runtime {

// Where a design fault found by playing stands in the library: the engine's error names the
// class of the object at fault ("Object of type \"Game_\" ..."); when that is a symbol of the
// library, the fault is followed by the symbol's place, "(at FILE:LINE:COLUMN, symbols.Game_)".
class DesignFaultPlace {
 public:
  static std::string locate(const std::string& library_file, const std::string& fault);
};

}  // namespace runtime
