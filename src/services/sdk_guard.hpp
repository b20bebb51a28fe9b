#pragma once
// Calls into outside services never take the game down: a failure is logged and ignored.
#include <exception>
#include <string_view>

#include "engine/core/log.hpp"

namespace nv {

/// Runs `call`; whatever it throws is logged as a warning naming `what` and swallowed. True when it returned.
template <class F>
bool guardedSdkCall(std::string_view what, F&& call) noexcept {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        logWarning("{} failed: {}", what, e.what());
    } catch (...) {
        logWarning("{} failed with an unknown error", what);
    }
    return false;
}

}  // namespace nv
