/*
 * Turns a run's record into the text printed for it: line() joins key=value fields in a fixed
 * order and takes its words from outcomeName and powerUpWord. A field that has no meaning in the
 * run's mode prints "-" instead of being left out, so each line has the same keys.
 */
#include "game/bot_run.hpp"

namespace nv {

const char* outcomeName(BotOutcome outcome) {
    switch (outcome) {
        case BotOutcome::Won:
            return "won";
        case BotOutcome::Lost:
            return "lost";
        case BotOutcome::NotStarted:
            return "not-started";
        // Shares the return after the switch, so a value outside the enum also reads "playing".
        case BotOutcome::Playing:
            break;
    }
    return "playing";
}

const char* powerUpWord(PowerUp kind) {
    switch (kind) {
        case PowerUp::alttanSil:
            return "clear-row";
        case PowerUp::patlayanTop:
            return "exploding";
        case PowerUp::sekenTop:
            return "bouncing";
        case PowerUp::moreBalls:
            return "more-balls";
        case PowerUp::geriAl:
            return "take-back";
    }
    return "unknown";
}

int BotRun::powerUpsUsed() const {
    int n = 0;
    for (const int k : powerUps) n += k;
    return n;
}

std::string BotRun::line() const {
    std::string s = "autoplay mode=";
    s += endless ? "endless" : "level";
    // levelIndex counts from 0, so index 0 prints level=1.
    s += " level=" + (endless ? std::string("-") : std::to_string(levelIndex + 1));
    s += " volleys=" + std::to_string(volleys);
    s += " result=" + std::string(outcomeName(outcome));
    s += " stars=" + (endless ? std::string("-") : std::to_string(stars));
    s += " score=" + std::to_string(score);
    s += " best=" + (endless ? std::to_string(bestLine) : std::string("-"));
    s += " continues=" + std::to_string(continues);
    std::string used;
    // The array index is the PowerUp value, so entries come in enum order; zero counts are
    // skipped.
    for (size_t k = 0; k < powerUps.size(); ++k)
        if (powerUps[k] > 0)
            used += (used.empty() ? "" : ",") + std::string(powerUpWord(static_cast<PowerUp>(k))) + ":" +
                    std::to_string(powerUps[k]);
    s += " powerups=" + (used.empty() ? std::string("-") : used);
    return s;
}

}  // namespace nv
