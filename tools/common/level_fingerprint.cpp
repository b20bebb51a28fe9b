/*
 * Folds the text into a 64-bit state byte by byte, xor before multiply, and prints it zero-padded.
 */
#include "common/level_fingerprint.hpp"

#include <cstdint>

#include <fmt/format.h>

namespace nv::tools {

std::string fingerprintOf(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return fmt::format("{:016x}", h);
}

}  // namespace nv::tools
