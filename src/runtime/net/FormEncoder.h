#pragma once

#include <string>

#include "runtime/net/HttpClient.h"

namespace runtime::net {

// application/x-www-form-urlencoded: letters, digits and "-._~" stay, a space becomes "+",
// every other byte "%XX" (upper-case hex); fields are joined by "&" in the order given.
class FormEncoder {
 public:
  static std::string encode(const FormFields& fields);
  static std::string escape(const std::string& text);
  // The reverse, for reading a posted body (tests, a local collector).
  static FormFields decode(const std::string& body);
};

}  // namespace runtime::net
