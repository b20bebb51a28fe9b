/*
 * Builds keyframe clips from a few numbers such as rest size, peak and duration. Each function
 * returns a fresh clip that the caller owns and may still change before handing it to an
 * animation. The scale tracks begin and end on the rest value, so a finished clip leaves its node
 * at the size it was told is normal.
 */
#include "engine/gfx/animation_clips.hpp"

namespace nv::animation_clips {

namespace {
// Components left out are 0, which suits alpha tracks because they read only the first value.
Keyframe key(float t, float a, float b = 0, float c = 0, float d = 0) {
    Keyframe k;
    k.time = t;
    k.v[0] = a;
    k.v[1] = b;
    k.v[2] = c;
    k.v[3] = d;
    return k;
}
// Scale tracks write all three axes, so z is given as 1; the default 0 would flatten the node.
Keyframe scaleKey(float t, float x, float y) { return key(t, x, y, 1); }
}  // namespace

std::shared_ptr<AnimationClip> brickHit(std::string name, std::string facePath, float faceRest, std::string flashPath,
                                        std::string labelPath, float labelRest) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    // Matches the last key of all three tracks, so the clip stops just as they come to rest.
    c->length = 0.2f;
    // Squash: wider and shorter at the impact, a small overshoot back, then rest.
    c->tracks.push_back({std::move(facePath),
                         AnimProperty::LocalScale,
                         {scaleKey(0, faceRest, faceRest), scaleKey(0.05f, faceRest * 1.06f, faceRest * 0.86f),
                          scaleKey(0.12f, faceRest * 0.97f, faceRest * 1.03f), scaleKey(0.2f, faceRest, faceRest)}});
    // The flash has no fade-in: it is at 0.75 from the first sample, holds most of that for 0.03
    // s, then fades to 0.
    c->tracks.push_back({std::move(flashPath), AnimProperty::Alpha, {key(0, 0.75f), key(0.03f, 0.6f), key(0.2f, 0)}});
    c->tracks.push_back({std::move(labelPath),
                         AnimProperty::LocalScale,
                         {scaleKey(0, labelRest, labelRest), scaleKey(0.06f, labelRest * 1.25f, labelRest * 1.25f),
                          scaleKey(0.2f, labelRest, labelRest)}});
    return c;
}

std::shared_ptr<AnimationClip> glowPulse(std::string name, std::string path, float baseScale, float peakScale,
                                         float lowAlpha, float highAlpha, float period, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = period;
    c->loop = loop;
    // The peak sits at mid-period and the last keys equal the first, so a loop wraps without a
    // jump. With the defaults, the scale is 1.35 at 0.6 s and back to 1 at 1.2 s.
    const float h = period * 0.5f;
    c->tracks.push_back({path,
                         AnimProperty::LocalScale,
                         {scaleKey(0, baseScale, baseScale), scaleKey(h, peakScale, peakScale),
                          scaleKey(period, baseScale, baseScale)}});
    // The path is moved only here, in its last use; the scale track above needed its own copy.
    c->tracks.push_back(
        {std::move(path), AnimProperty::Alpha, {key(0, lowAlpha), key(h, highAlpha), key(period, lowAlpha)}});
    return c;
}

std::shared_ptr<AnimationClip> punchScale(std::string name, float rest, float amount, float duration) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = duration;
    // The amount is a fraction of rest: rest 2 with amount 0.25 peaks at 2.5. That peak comes 35%
    // of the way in, so the rise is quicker than the return.
    const float peak = rest * (1 + amount);
    c->tracks.push_back(
        {"",
         AnimProperty::LocalScale,
         {scaleKey(0, rest, rest), scaleKey(duration * 0.35f, peak, peak), scaleKey(duration, rest, rest)}});
    return c;
}

}  // namespace nv::animation_clips
