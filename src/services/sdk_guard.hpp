#pragma once
// Calls into outside services never take the game down: a failure is logged and ignored.
#include <concepts>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/log.hpp"

namespace nv {

/// Runs `call`; whatever it throws is logged as a warning naming what `label()` returns, and swallowed. The label
/// is made only for a failure, so a call made in play need not build its text. True when it returned.
template <class L, class F>
requires std::invocable<L&>
bool guardedSdkCall(L&& label, F&& call) noexcept {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        logWarning("{} failed: {}", label(), e.what());
    } catch (...) {
        logWarning("{} failed with an unknown error", label());
    }
    return false;
}

/// Runs `call`; whatever it throws is logged as a warning naming `what` and swallowed. True when it returned.
template <class F>
bool guardedSdkCall(std::string_view what, F&& call) noexcept {
    return guardedSdkCall([what] { return what; }, std::forward<F>(call));
}

}  // namespace nv
