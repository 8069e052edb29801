/*
 * Turns a base64 data: address into bytes and its media type, gathering four 6-bit digits into 24
 * bits and writing them out as three bytes, with a shorter last group handled after the loop.
 */
#include "runtime/art/svg/SvgDataUrl.h"

#include "runtime/art/svg/SvgSyntaxError.h"

namespace runtime {

namespace {

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

}  // namespace

std::vector<unsigned char> SvgDataUrl::decode(std::string_view url, std::string& media_type) {
  size_t comma = url.find(',');
  if (comma == std::string_view::npos) throw SvgSyntaxError("a data: address without ','");
  // The 5 skips "data:", which the caller must have checked with is(). In
  // "data:image/png;base64,iVBO" the comma is at 21, so the head is the 16 characters
  // "image/png;base64".
  std::string_view head = url.substr(5, comma - 5);
  constexpr std::string_view kBase64 = ";base64";
  if (head.size() < kBase64.size() || head.substr(head.size() - kBase64.size()) != kBase64)
    throw SvgSyntaxError("only base64 data: addresses are supported");
  media_type = std::string(head.substr(0, head.size() - kBase64.size()));
  std::vector<unsigned char> out;
  out.reserve((url.size() - comma) * 3 / 4);
  unsigned bits = 0;
  int count = 0;
  for (char c : url.substr(comma + 1)) {
    if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    int v = base64Value(c);
    if (v < 0) throw SvgSyntaxError("broken base64 in a data: address");
    bits = (bits << 6) | static_cast<unsigned>(v);
    if (++count == 4) {
      out.push_back(static_cast<unsigned char>(bits >> 16));
      out.push_back(static_cast<unsigned char>(bits >> 8));
      out.push_back(static_cast<unsigned char>(bits));
      bits = 0;
      count = 0;
    }
  }
  // One left-over digit holds 6 bits, too few for a byte.
  if (count == 1) throw SvgSyntaxError("broken base64 in a data: address");
  // Two digits hold 12 bits, of which the top 8 count: "TQ" gives 19 * 64 + 16 = 1232, and 1232 >>
  // 4 is 77.
  if (count >= 2) out.push_back(static_cast<unsigned char>(bits >> (count == 2 ? 4 : 10)));
  if (count == 3) out.push_back(static_cast<unsigned char>(bits >> 2));
  return out;
}

}  // namespace runtime
