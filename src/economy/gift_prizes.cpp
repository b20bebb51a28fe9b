/*
 * Holds the mystery gift's prize kinds and the weighted list of indices into them. A kind's weight
 * is how often its index occurs in the list, so the order of the kinds must stay in step with the
 * numbers written there.
 */
#include "economy/gift_prizes.hpp"

#include "services/pref_keys.hpp"

namespace nv {

const std::array<GiftPrize, GiftPrizes::kKinds>& GiftPrizes::kinds() {
    static const std::array<GiftPrize, kKinds> k{{{5, key::coin, "x5", "coin"},
                                                  {10, key::coin, "x10", "coin"},
                                                  {15, key::coin, "x15", "coin"},
                                                  {20, key::coin, "x20", "coin"},
                                                  {1, key::patlayanTopStock, "", "bomb"},
                                                  {1, key::sekenTopStock, "", "bounce"},
                                                  {1, key::moreBallsStock, "", "more_balls"},
                                                  {1, key::alttanSilStock, "", "clear_row"}}};
    return k;
}

const std::array<int, GiftPrizes::kEntries>& GiftPrizes::list() {
    static const std::array<int, kEntries> l = [] {
        std::array<int, kEntries> out{};
        int i = 0;
        for (int n = 0; n < 13; ++n) out[i++] = 0;
        for (int n = 0; n < 9; ++n) out[i++] = 1;
        for (int n = 0; n < 4; ++n) out[i++] = 0;
        // The four runs add 13 + 9 + 4 + 10 = 36 entries, exactly kEntries; one more would write
        // past the array. Kind 0 holds 17 places, kind 1 nine, kinds 2 and 3 three each, and the
        // power-ups one each.
        for (int k : {2, 2, 2, 3, 3, 3, 4, 5, 6, 7}) out[i++] = k;
        return out;
    }();
    return l;
}

std::string GiftPrizes::keyText(int keys) { return "Select " + std::to_string(keys) + " Mystery Gift!"; }

}  // namespace nv
