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
        case BotOutcome::Playing:
            break;
    }
    return "playing";
}

std::string BotRun::line() const {
    std::string s = "autoplay mode=";
    s += endless ? "endless" : "level";
    s += " level=" + (endless ? std::string("-") : std::to_string(levelIndex + 1));
    s += " volleys=" + std::to_string(volleys);
    s += " result=" + std::string(outcomeName(outcome));
    s += " stars=" + (endless ? std::string("-") : std::to_string(stars));
    s += " score=" + std::to_string(score);
    s += " best=" + (endless ? std::to_string(bestLine) : std::string("-"));
    s += " continues=" + std::to_string(continues);
    return s;
}

}  // namespace nv
