/*
 * Keeps colour and alpha keys in two separate lists, each sorted by time whenever it is set, and
 * blends each list on its own when evaluated. Sampling relies on that order, so any new way of
 * setting keys has to sort them too.
 */
#include "engine/gfx/gradient.hpp"

#include <algorithm>

namespace nv {

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    setKeys(std::move(colors), std::move(alphas));
}

namespace {
// Keys are a handful and mostly in order already: an insertion sort keeps equal times in the order given
// and, unlike stable_sort, needs no buffer from the heap.
template <class Key>
void sortByTime(std::vector<Key>& keys) {
    for (size_t i = 1; i < keys.size(); ++i)
        for (size_t j = i; j > 0 && keys[j].time < keys[j - 1].time; --j) std::swap(keys[j], keys[j - 1]);
}
}  // namespace

void Gradient::assign(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas) {
    colors_.assign(colors);
    alphas_.assign(alphas);
    sortByTime(colors_);
    sortByTime(alphas_);
}

// Alpha goes into its own keys because evaluate ignores the alpha of colour keys.
Gradient Gradient::between(Color a, Color b) { return Gradient({{a, 0}, {b, 1}}, {{a.a, 0}, {b.a, 1}}); }

void Gradient::setKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colors_ = std::move(colors);
    alphas_ = std::move(alphas);
    sortByTime(colors_);
    sortByTime(alphas_);
}

namespace {
// Needs at least one key, in time order. For t = 0.25 between keys at 0.2 and 0.4, u is 0.25. Two
// inner keys at the same time make a hard step: t exactly there gives the first, anything just
// above blends from the second.
template <class Key, class Get>
auto sampleKeys(const std::vector<Key>& keys, float t, Get get) -> decltype(get(keys.front())) {
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(get(keys[i - 1]), get(keys[i]), u);
        }
    // Reached when t is NaN, since every comparison above is then false.
    return get(keys.back());
}
}  // namespace

Color Gradient::evaluate(float t) const {
    Color c = Color::white();
    if (!colors_.empty()) c = sampleKeys(colors_, t, [](const GradientColorKey& k) { return k.color.withAlpha(1); });
    c.a = alphas_.empty() ? 1.0f : sampleKeys(alphas_, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace nv
