/*
 * Checks the two prize tables, the wheel's landing angles and the gift list, first entry by entry
 * and then by drawing from them many times. Chances are set by how often a prize is repeated in
 * its table, so adding or removing an entry shifts the shares of the others too.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "economy/gift_prizes.hpp"
#include "economy/wheel_table.hpp"
#include "engine/core/random.hpp"
#include "services/pref_keys.hpp"

namespace nv {
namespace {

TEST(WheelTable, EveryLandingIsTheMiddleOfItsSectorAndBoundariesPayNothing) {
    for (float a : WheelTable::landings()) {
        const auto s = WheelTable::sectorOf(a);
        ASSERT_TRUE(s.has_value()) << a;
        EXPECT_FLOAT_EQ(a, *s * 45.0f + 22.5f);
    }
    // Starts at 1 because angle 0 is no boundary here but belongs to sector 0. The inner
    // boundaries, 45 to 315, give no sector.
    for (int b = 1; b < 8; ++b) EXPECT_FALSE(WheelTable::sectorOf(b * 45.0f).has_value()) << b * 45;
    EXPECT_EQ(WheelTable::sectorOf(0), 0);
    EXPECT_EQ(WheelTable::sectorOf(360 + 247.5f), 5) << "a full turn folds back";
    EXPECT_EQ(WheelTable::prizes()[5].key, std::string(key::alttanSilStock));
    EXPECT_EQ(WheelTable::prizes()[7].count, 200);
}

TEST(WheelTable, LandingSharesOverManySpins) {
    // The fixed seed makes each run draw the same angles, so the tolerance cannot fail by chance.
    Random r(7);
    std::array<int, 8> hits{};
    constexpr int kSpins = 180000;
    for (int i = 0; i < kSpins; ++i) {
        const float a = WheelTable::landings()[static_cast<size_t>(r.range(0, WheelTable::kLandings))];
        ++hits[static_cast<size_t>(*WheelTable::sectorOf(a))];
    }
    // Landing angles per sector, 18 in total. Sector 0 has 6 of them, so about 60000 of the 180000
    // spins should stop there.
    const std::array<int, 8> eighteenths{6, 2, 2, 2, 2, 2, 1, 1};
    for (int s = 0; s < 8; ++s)
        EXPECT_NEAR(hits[static_cast<size_t>(s)] / double(kSpins), eighteenths[static_cast<size_t>(s)] / 18.0, 0.005)
            << "sector " << s;
}

TEST(GiftPrizes, ListOrderKeyTextAndShares) {
    const auto& l = GiftPrizes::list();
    // Pins both edges of the stretch of kind 1, entries 13 to 21, and the last entry, 35.
    EXPECT_EQ(l[12], 0);
    EXPECT_EQ(l[13], 1);
    EXPECT_EQ(l[21], 1);
    EXPECT_EQ(l[22], 0);
    EXPECT_EQ(l[35], 7);
    EXPECT_EQ(GiftPrizes::keyText(3), "Select 3 Mystery Gift!");
    EXPECT_EQ(GiftPrizes::keyText(0), "Select 0 Mystery Gift!");

    Random r(3);
    std::map<int, int> kinds;
    constexpr int kDraws = 72000;
    for (int i = 0; i < kDraws; ++i) ++kinds[l[static_cast<size_t>(r.range(0, GiftPrizes::kEntries))]];
    EXPECT_NEAR(kinds[0] / double(kDraws), 17 / 36.0, 0.006) << "about 47 percent are 5 coins";
    const int powerUps = kinds[4] + kinds[5] + kinds[6] + kinds[7];
    EXPECT_NEAR(powerUps / double(kDraws), 4 / 36.0, 0.006) << "about 11 percent are power-up units";
    EXPECT_EQ(GiftPrizes::kinds()[7].key, std::string(key::alttanSilStock));
    EXPECT_EQ(GiftPrizes::kinds()[0].label, std::string("x5"));
}

}  // namespace
}  // namespace nv
