#pragma once
// A tween that drives one value from a start to an end: the loop, yoyo and
// ease arithmetic common to property, punch and jump tweens.
#include "engine/core/tween.hpp"

namespace nv {

class TweenLeaf : public Tween {
public:
    explicit TweenLeaf(float duration) : duration_(duration) {}

    double cycleDuration() const override { return duration_; }
    void seek(double t, double inc) override;
    void resetTimeline(bool rewind, double inc) override;
    void settingsChanged() override;
    void prepareForNesting() override;
    bool appliedAtCreation() const override { return instant_; }

    /// Applies the end value at once; used when the tween was made with no duration.
    void settle();

protected:
    /// Reads the start value and works out the end (relative mode adds to the start).
    virtual void capture() = 0;
    /// Writes the value at `raw` progress (0..1, yoyo already applied) eased to `eased`, plus `k` whole changes.
    virtual void write(float raw, float eased, double k) = 0;
    /// Writes the start value captured by capture().
    virtual void writeStart() = 0;

private:
    void writeAt(double played, double inc);

    float duration_;
    bool instant_ = false;  // applied at creation; finishes at the next update without writing again
};

}  // namespace nv
