// Any bytes as remote_config.json: reading never crashes, and only a JSON
// object is ever taken as a configuration.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"
#include "sdk/local_remote_config.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);  // every bad input logs a line; millions of them say nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = nv::LocalRemoteConfig::parse(text);
    if (!values) return 0;
    NV_FUZZ_CHECK(nlohmann::json::accept(text));
    const auto trimmed = text.find_first_not_of(" \t\r\n");
    NV_FUZZ_CHECK(trimmed != std::string_view::npos && text[trimmed] == '{');
    return 0;
}
