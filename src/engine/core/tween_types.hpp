#pragma once
// The easing curves and loop kinds every tween shares.

namespace nv {

/// How a tween's progress is shaped over its duration.
enum class Ease { Linear, InQuad, OutQuad, OutBack, OutSine, InOutSine };

/// What a tween does when one loop ends and another begins.
enum class LoopType {
    Restart,      ///< jump back to the start value
    Yoyo,         ///< play backwards, then forwards again
    Incremental,  ///< carry on from the end: each loop adds its change to the last
};

/// The eased progress at `t`: exactly 0 at or before 0 and exactly 1 at or after 1 (out-back overshoots between).
float easeProgress(Ease ease, float t);

}  // namespace nv
