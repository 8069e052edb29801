#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes libFuzzer hands a harness, as the text or byte vector the readers take.
namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

inline std::vector<uint8_t> bytes(const uint8_t* data, size_t size) { return std::vector<uint8_t>(data, data + size); }

}  // namespace fuzz
