#pragma once
// Which runs each level tool plays. Run k is seed 1 + k on a screen of its own, so runs of
// different ranges are different games: the report and the level test measure levels on runs
// the author never tuned them on.
namespace nv::tools::runs {

constexpr int kTuneFirst = 0;  ///< the level author's measurements: runs 0 to 9999
constexpr int kTuneEnd = 10000;
constexpr int kReportFirst = 10000;  ///< the level check's report
constexpr int kReportCount = 48;
constexpr int kProofFirst = 20000;  ///< the level test's proof that every level can be won
constexpr int kProofCount = 10;

}  // namespace nv::tools::runs
