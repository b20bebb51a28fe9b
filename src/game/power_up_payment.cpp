/*
 * Works out a payment without storing it: no stock, 120 coins and a price of 100 give Coins and a
 * balance of 20.
 */
#include "game/power_up_payment.hpp"

namespace nv {

Payment payForPowerUp(int stock, int coins, int price, bool unlocked) {
    Payment p{.stock = stock, .coins = coins};
    if (!unlocked) {
        p.locked = true;
        return p;
    }
    if (stock >= 1) {
        p.paidWith = PaidWith::Stock;
        p.stock = stock - 1;
    } else if (coins >= price) {
        p.paidWith = PaidWith::Coins;
        p.coins = coins - price;
    }
    return p;
}

}  // namespace nv
