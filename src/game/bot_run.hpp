#pragma once
// The record of one level or endless run played by the bot.
#include <array>
#include <string>

#include "field/power_up_kind.hpp"

namespace nv {

enum class BotOutcome { Playing, Won, Lost, NotStarted };

struct BotRun {
    bool endless = false;
    int levelIndex = 0;  ///< "activeLevel" of the run; -1 in endless mode
    int volleys = 0;
    BotOutcome outcome = BotOutcome::Playing;
    int stars = 0;
    int score = 0;
    int bestLine = 0;                           ///< endless mode: "maxLineCount" when the run ended
    int continues = 0;                          ///< continues bought with coins after a loss
    int bricksAtStart = 0;                      ///< live bricks when the run began, to tell how near a win a loss came
    std::array<int, kPowerUpKinds> powerUps{};  ///< uses of each power-up, by PowerUp

    /// Uses of every power-up together.
    int powerUpsUsed() const;
    /// One summary line: mode, level (as the player counts it), volleys, result, stars, score, best line,
    /// continues, and the power-ups used ("powerups=clear-row:1,take-back:1", or "powerups=-").
    std::string line() const;
};

/// The word for an outcome in summaries: "playing", "won", "lost", "not-started".
const char* outcomeName(BotOutcome outcome);
/// The word for a power-up in summaries: "clear-row", "exploding", "bouncing", "more-balls", "take-back".
const char* powerUpWord(PowerUp kind);

}  // namespace nv
