/*
 * Writes form fields as one body string and reads such a string back. encode() escapes names and
 * values before adding '=' and '&', and decode() splits on those characters before unescaping, so
 * the same characters inside a value survive the round trip.
 */
#include "runtime/net/FormEncoder.h"

#include <cctype>

namespace runtime::net {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. A '%' without two hex digits after it is kept
      // as it stands, so "100%" is unchanged.
      out.push_back(static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

std::string FormEncoder::escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // isalnum needs a non-negative value, and so do the table lookups below: byte 0xC3 splits into
    // 12 and 3, giving "%C3".
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(c);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(hex[u >> 4]);
      out.push_back(hex[u & 15]);
    }
  }
  return out;
}

std::string FormEncoder::encode(const FormFields& fields) {
  std::string body;
  for (const FormField& f : fields) {
    // Each field adds at least "=", so an empty body means that no field has been written yet.
    if (!body.empty()) body.push_back('&');
    body += escape(f.name) + "=" + escape(f.value);
  }
  return body;
}

FormFields FormEncoder::decode(const std::string& body) {
  FormFields fields;
  std::size_t at = 0;
  while (at < body.size()) {
    std::size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(at, end - at);
    std::size_t eq = pair.find('=');
    // Empty pairs are skipped: "a=1&&b" gives a with "1" and b with an empty value. A pair splits
    // at its first '='.
    if (!pair.empty())
      fields.push_back(eq == std::string::npos ? FormField{unescape(pair), ""}
                                               : FormField{unescape(pair.substr(0, eq)), unescape(pair.substr(eq + 1))});
    at = end + 1;
  }
  return fields;
}

}  // namespace runtime::net
