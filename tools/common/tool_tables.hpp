#pragma once
// The columns of the tab-separated tables one level tool writes and the other reads.
#include <cstddef>

namespace nv::tools {

/// tools/level_design.tsv, written by the level author with what it measured per level; the
/// fingerprint is of the level's cells as shipped.
namespace design_column {
enum : size_t { kIndex, kName, kRole, kFingerprint, kDesignKey, kBalls, kHealthScale, kTarget, kWins, kCount };
}  // namespace design_column

/// The level check's --results file: one line per run played.
namespace result_column {
enum : size_t {
    kIndex,
    kRun,
    kSeed,
    kScreen,
    kResult,
    kVolleys,
    kStars,
    kScore,
    kBalls,
    kFingerprint,
    kBot,
    kContinues,
    kPowerUps,  ///< the power-ups the run used, as the bot's summary names them ("clear-row:1,take-back:1", or "-")
    kCount
};
}  // namespace result_column

}  // namespace nv::tools
