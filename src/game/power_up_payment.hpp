#pragma once
// The one rule every power-up is paid by: nothing while the short lock after a
// use holds, else one from the stock when there is some, else the price in
// coins when the balance covers it, else nothing.

namespace nv {

enum class PaidWith {
    Stock,
    Coins,
    Nothing,  ///< refused: locked, or neither stock nor coins enough
};

struct Payment {
    PaidWith paidWith = PaidWith::Nothing;
    bool locked = false;  ///< refused by the lock (at no cost)
    int stock = 0;        ///< the stock after paying
    int coins = 0;        ///< the balance after paying
};

/// What paying `price` costs with `stock` owned and `coins` held, the lock open or not.
Payment payForPowerUp(int stock, int coins, int price, bool unlocked);

}  // namespace nv
