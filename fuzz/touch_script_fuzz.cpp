// Any bytes as an --input touch script: reading never crashes, an error names
// its line, and an accepted script plays through the input frame by frame.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/input.hpp"
#include "engine/core/touch_script.hpp"
#include "fuzz_check.hpp"

namespace {
constexpr int kScreenHeight = 1920;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nv::TouchScript::Result result = nv::TouchScript::parse(text, kScreenHeight);
    if (!result.ok()) {
        NV_FUZZ_CHECK(result.error.starts_with("touch script line "));
        NV_FUZZ_CHECK(result.script.events().empty());
        return 0;
    }
    const auto& events = result.script.events();
    uint64_t last = 0;
    for (const auto& e : events) {
        NV_FUZZ_CHECK(e.frame >= last);
        NV_FUZZ_CHECK(std::isfinite(e.position.x) && std::isfinite(e.position.y));
        NV_FUZZ_CHECK(e.finger >= 0);
        last = e.frame;
    }
    // Every frame that has events, then one more so touches ended in the last one are let go.
    nv::Input input;
    for (size_t i = 0; i < events.size();) {
        const uint64_t frame = events[i].frame;
        result.script.feed(frame, input);
        input.beginFrame();
        NV_FUZZ_CHECK(static_cast<size_t>(input.touchCount()) <= events.size());
        while (i < events.size() && events[i].frame == frame) ++i;
    }
    NV_FUZZ_CHECK(result.script.finished());
    input.beginFrame();
    input.beginFrame();
    return 0;
}
