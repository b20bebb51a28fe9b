#include "sdk/local_installations.hpp"

#include <random>

namespace nv {

std::string LocalInstallations::getToken(bool forceRefresh) {
    if (!token_.empty() && !forceRefresh) return token_;
    constexpr int kHexDigits = 32;  // 128 bits, the size of a real install token's secret part
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    token_.clear();
    for (int i = 0; i < kHexDigits; ++i) token_ += kHex[digit(device)];
    return token_;
}

}  // namespace nv
