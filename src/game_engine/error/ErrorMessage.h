#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game_engine/error/ErrorPartAction.h"
#include "game_engine/error/ErrorPartAdditional.h"
#include "game_engine/error/ErrorPartProperties.h"
#include "game_engine/error/ErrrorPartSubject.h"
#include "runtime/core/Class.h"

namespace game_engine::error {

// A fatal misuse of the engine, told as one sentence: a header with its type and code, then
// either a ready text or the parts subject, action, properties and additional information.
// Only its subclasses are meant to be made; making this class itself reports that it is
// abstract.
class ErrorMessage : public runtime::Object {
  RT_OBJECT(ErrorMessage, runtime::Object)

  static inline const std::string TITLE = ">>> Error ";
  static inline const std::string TYPE_TAG = "Type: ";
  static inline const std::string CODE_TAG = "Code: ";
  static inline const std::string HEADER_OPEN = "[";
  static inline const std::string HEADER_CLOSE = "] ";
  static inline const std::string END_MARK = ".";

  static inline const std::string TYPE_INTERNAL = "Internal";
  static inline const std::string TYPE_DESIGN = "Design";

  static constexpr uint32_t CODE_ABSTRACT_CLASS = 1;
  static constexpr uint32_t CODE_SINGLETON_CLASS = 2;
  static constexpr uint32_t CODE_INCOMPATIBLE_PARAMETERS = 3;
  static constexpr uint32_t CODE_TRANS_INVALID_PARAMETER = 4;
  static constexpr uint32_t CODE_PARAM_DEPENDENCY = 5;
  static constexpr uint32_t CODE_NO_CHILD_NAMED = 100;
  static constexpr uint32_t CODE_NO_CHILD_TYPE = 101;
  static constexpr uint32_t CODE_NO_CHILD_NAMED_TYPE = 102;
  static constexpr uint32_t CODE_INVALID_COMPOENENT_PARAMETER = 103;
  static constexpr uint32_t CODE_UNIT_INVALID_COMPOENENT_PARAMETER = 104;
  static constexpr uint32_t CODE_NO_CHILD_CONTAINING_NAME = 105;
  static constexpr uint32_t CODE_NO_CHILD_CONTAINING_NAME_TYPE = 106;
  static constexpr uint32_t CODE_INVALID_LOCATION = 107;

  ErrorMessage() = default;

  void construct() override;

  // The composed sentence.
  std::string msg() const;

  std::shared_ptr<ErrrorPartSubject> subject;
  std::shared_ptr<ErrorPartAction> action;
  std::shared_ptr<ErrorPartProperties> prop;
  std::shared_ptr<ErrorPartAdditional> add;
  std::string type;
  uint32_t code = 0;

 protected:
  // A ready sentence body; when set it replaces the parts.
  std::string error_msg;

 private:
  std::string header() const;
  std::string body() const;
  // Reports the abstract-class error when this object was made as ErrorMessage itself.
  void checkAbstract();
};

}  // namespace game_engine::error
