#pragma once
// A tween of one value read and written through a getter and a setter: a
// node's position, scale or rotation, or any float, vector or colour.
#include "engine/core/math_types.hpp"
#include "engine/core/small_function.hpp"
#include "engine/core/tween_leaf.hpp"

namespace nv {

namespace tween_math {
inline float add(float a, float b) { return a + b; }
inline float sub(float a, float b) { return a - b; }
inline float times(float a, double k) { return a * static_cast<float>(k); }
// a * (1 - t) + b * t lands exactly on a at 0 and on b at 1.
inline float mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }

inline Vec3 add(Vec3 a, Vec3 b) { return a + b; }
inline Vec3 sub(Vec3 a, Vec3 b) { return a - b; }
inline Vec3 times(Vec3 a, double k) { return a * static_cast<float>(k); }
inline Vec3 mix(Vec3 a, Vec3 b, float t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t)}; }

inline Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color times(Color a, double k) {
    const float f = static_cast<float>(k);
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
inline Color mix(Color a, Color b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
}  // namespace tween_math

template <class T>
class TweenProperty : public TweenLeaf {
public:
    TweenProperty(SmallFunction<T()> get, SmallFunction<void(T)> set, T to, float duration)
        : TweenLeaf(duration), get_(std::move(get)), set_(std::move(set)), given_(to) {}

protected:
    void capture() override {
        from_ = get_();
        to_ = relative ? tween_math::add(from_, given_) : given_;
    }
    void write(float, float eased, double k) override {
        T v = tween_math::mix(from_, to_, eased);
        if (k != 0) v = tween_math::add(v, tween_math::times(tween_math::sub(to_, from_), k));
        set_(v);
    }
    void writeStart() override { set_(from_); }

private:
    SmallFunction<T()> get_;
    SmallFunction<void(T)> set_;
    T given_;
    T from_{};
    T to_{};
};

extern template class TweenProperty<float>;
extern template class TweenProperty<Vec3>;
extern template class TweenProperty<Color>;

}  // namespace nv
