/*
 * Checks the payment rule as a plain function of stock, coins, price and lock, with no game world.
 * The lock is tested first, then the stock, then the coins, and the result carries both balances
 * as they stand afterwards, so a refusal must return them unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/power_up_payment.hpp"

namespace nv {
namespace {

TEST(PowerUpPayment, StockFirstCoinsSecondNothingWhileLocked) {
    const struct {
        const char* what;
        int stock, coins, price;
        bool unlocked;
        PaidWith paidWith;
        bool locked;
        // At most one balance drops: the stock by one or the coins by the whole price, as in 500 -
        // 150 = 350.
        int stockAfter, coinsAfter;
    } cases[] = {
        {"one in stock is used and the coins are kept", 1, 500, 75, true, PaidWith::Stock, false, 0, 500},
        {"stock is used even with no coins", 3, 0, 75, true, PaidWith::Stock, false, 2, 0},
        {"74 coins do not pay 75", 0, 74, 75, true, PaidWith::Nothing, false, 0, 74},
        {"75 coins pay 75 exactly", 0, 75, 75, true, PaidWith::Coins, false, 0, 0},
        {"the change is kept", 0, 500, 150, true, PaidWith::Coins, false, 0, 350},
        {"a debt pays nothing", 0, -20, 75, true, PaidWith::Nothing, false, 0, -20},
        {"the lock refuses at no cost, stock or not", 2, 500, 75, false, PaidWith::Nothing, true, 2, 500},
        {"the lock refuses before the coins are looked at", 0, 10, 75, false, PaidWith::Nothing, true, 0, 10},
    };
    for (const auto& c : cases) {
        // Names the failing row, since all rows share the same checks.
        SCOPED_TRACE(c.what);
        const Payment p = payForPowerUp(c.stock, c.coins, c.price, c.unlocked);
        EXPECT_EQ(p.paidWith, c.paidWith);
        EXPECT_EQ(p.locked, c.locked);
        EXPECT_EQ(p.stock, c.stockAfter);
        EXPECT_EQ(p.coins, c.coinsAfter);
    }
}

}  // namespace
}  // namespace nv
