#include <gtest/gtest.h>

#include "common/level_fingerprint.hpp"

namespace nv::tools {
namespace {

// The stored measurements and the level check's notes are keyed by these values: a changed hash
// would make every measurement stale and drop every level's name from the check's report.
TEST(LevelFingerprint, KeepsTheStoredValues) {
    EXPECT_EQ(fingerprintOf(""), "14650fb0739d0383");
    EXPECT_EQ(fingerprintOf("a"), "44bd8ad473cd9906");
    // The first level's cells, as tools/level_design.tsv records them.
    EXPECT_EQ(
        fingerprintOf("0,0,0,0,1,2,1,1,1,2,1,1,1,2,0,0,0,0,0,0,0,0,0,0,1,1,0,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"),
        "3ddc3d1039099a74");
}

}  // namespace
}  // namespace nv::tools
