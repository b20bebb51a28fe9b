#include "game/careful_spending.hpp"

#include "game/game_controller.hpp"

namespace nv {

namespace {
size_t at(PowerUp kind) { return static_cast<size_t>(kind); }
}  // namespace

bool Wallet::affords(PowerUp kind) const { return stock[at(kind)] > 0 || coins - price[at(kind)] >= reserve; }

bool Wallet::canUse(PowerUp kind) const { return offered[at(kind)] && affords(kind); }

std::optional<PowerUp> CarefulSpending::beforeVolley(const FieldGlance& field, int bricksAtStart,
                                                     const Wallet& wallet) {
    // The bottom row is lost after this volley unless it breaks, and it holds more than one hit per ball.
    if (field.lastChanceBricks > 0 && field.lastChanceHealth > field.balls && wallet.canUse(PowerUp::alttanSil))
        return PowerUp::alttanSil;
    // A few bricks are all that stand between the run and a win, the volley is the last before one is lost,
    // and they hold more than one hit per ball.
    const bool fewLeft = bricksAtStart > 0 && field.bricksLeft <= kFewBricksLeft * bricksAtStart;
    if (fewLeft && field.lastChanceBricks > 0 && field.healthInView > field.balls) {
        for (const PowerUp kind : {PowerUp::sekenTop, PowerUp::moreBalls})
            if (wallet.canUse(kind)) return kind;
    }
    return std::nullopt;
}

bool CarefulSpending::takeBack(long lastChanceHealthAtLaunch, const FieldGlance& field, int launched, int landed,
                               const Wallet& wallet) {
    if (lastChanceHealthAtLaunch <= 0 || field.balls <= 0 || launched < field.balls) return false;
    if (landed < kHomeShare * field.balls) return false;
    // Any point taken off the bricks at the line, or one of them broken, and the volley may still come good.
    if (field.lastChanceHealth < lastChanceHealthAtLaunch) return false;
    // A take-back that costs as much as a continue is not cheap: the continue clears three rows.
    const bool cheap =
        wallet.stock[at(PowerUp::geriAl)] > 0 || wallet.price[at(PowerUp::geriAl)] < GameController::kContinuePrice;
    return cheap && wallet.canUse(PowerUp::geriAl);
}

}  // namespace nv
