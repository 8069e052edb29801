/*
 * Turns a placement's kind and its matching field into a short phrase; a kind still Unset falls
 * out of the switch and reads "nothing".
 */
#include "runtime/content/PlacementDef.h"

namespace runtime {

std::string PlacementDef::describe() const {
  switch (kind) {
    case Kind::Symbol: return "symbol " + symbol;
    case Kind::Art: return "art " + file + (element.empty() ? "" : "#" + element);
    case Kind::TextField: return "text field";
    case Kind::Bitmap: return "bitmap " + file;
    case Kind::Unset: break;
  }
  return "nothing";
}

}  // namespace runtime
