#pragma once
// The preference store's values by key, looked up by a view of the key so
// that reading or writing a key asks nothing of the heap.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace nv {

/// Hashes a key held as a string or seen through a view alike.
struct PrefKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using PrefValues = std::unordered_map<std::string, int, PrefKeyHash, std::equal_to<>>;

}  // namespace nv
