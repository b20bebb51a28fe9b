#pragma once
// A move-only callable kept in place: the engine's callbacks (tween ends and
// steps, getters and setters, routine conditions, delayed calls) hold what
// they capture inside the object, so making one costs no heap allocation. A
// capture larger than the room inside goes to a block of the engine's pool.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/block_pool.hpp"

namespace nv {

template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
public:
    /// Bytes of capture kept inside; six pointers, or a std::function, fit.
    static constexpr size_t kInPlace = 48;

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}  // NOLINT: as std::function

    /// Takes any callable; an empty function pointer or std::function makes an empty SmallFunction.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {  // NOLINT: converting from a lambda is the point
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;
        }
        if constexpr (fitsInPlace<D>()) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &inPlaceOps<D>;
        } else {
            void* block = BlockPool::allocate(sizeof(D));
            try {
                ::new (block) D(std::forward<F>(f));
            } catch (...) {
                BlockPool::release(block, sizeof(D));
                throw;
            }
            *reinterpret_cast<void**>(storage_) = block;
            ops_ = &pooledOps<D>;
        }
    }

    SmallFunction(SmallFunction&& o) noexcept { take(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    /// Calls the callable; calling an empty one throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };

    template <class D>
    static constexpr bool fitsInPlace() {
        return sizeof(D) <= kInPlace && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    static inline const Ops inPlaceOps = {
        [](void* s, Args&&... args) -> R { return std::invoke(*static_cast<D*>(s), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept {
            D* f = static_cast<D*>(from);
            ::new (to) D(std::move(*f));
            f->~D();
        },
        [](void* s) noexcept { static_cast<D*>(s)->~D(); },
    };

    template <class D>
    static inline const Ops pooledOps = {
        [](void* s, Args&&... args) -> R { return std::invoke(**static_cast<D**>(s), std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept { *static_cast<void**>(to) = *static_cast<void**>(from); },
        [](void* s) noexcept {
            D* d = *static_cast<D**>(s);
            d->~D();
            BlockPool::release(d, sizeof(D));
        },
    };

    void take(SmallFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(o.storage_, storage_);
        ops_ = std::exchange(o.ops_, nullptr);
    }
    void reset() noexcept {
        if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kInPlace];
    const Ops* ops_ = nullptr;
};

}  // namespace nv
