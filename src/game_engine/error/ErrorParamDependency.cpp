/*
 * Fills a template with the class name and both parameter names instead of joining sentence parts.
 */
#include "game_engine/error/ErrorParamDependency.h"

#include "game_engine/error/EPSObjectClass.h"
#include "game_engine/util/MarkerReplacer.h"

namespace game_engine::error {

RT_REGISTER(ErrorParamDependency, "game_engine.error")

ErrorParamDependency::ErrorParamDependency(ObjectRef object, const std::string& required,
                                           const std::string& parameter) {
  type = TYPE_INTERNAL;
  code = CODE_PARAM_DEPENDENCY;
  // Must be read before the move below empties object.
  const std::string class_name = object ? object->qualifiedClassName() : "null";
  subject = std::make_shared<EPSObjectClass>(std::move(object));
  // Values follow marker order; once error_msg is set, body no longer uses the subject.
  error_msg = util::MarkerReplacer().replace(TEMPLATE, {class_name, required, parameter});
}

}  // namespace game_engine::error
