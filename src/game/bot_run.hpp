#pragma once
// The record of one level or endless run played by the bot.
#include <string>

namespace nv {

enum class BotOutcome { Playing, Won, Lost, NotStarted };

struct BotRun {
    bool endless = false;
    int levelIndex = 0;  ///< "activeLevel" of the run; -1 in endless mode
    int volleys = 0;
    BotOutcome outcome = BotOutcome::Playing;
    int stars = 0;
    int score = 0;
    int bestLine = 0;       ///< endless mode: "maxLineCount" when the run ended
    int continues = 0;      ///< continues bought with coins after a loss
    int bricksAtStart = 0;  ///< live bricks when the run began, to tell how near a win a loss came

    /// One summary line: mode, level (as the player counts it), volleys, result, stars, score, best line,
    /// continues.
    std::string line() const;
};

/// The word for an outcome in summaries: "playing", "won", "lost", "not-started".
const char* outcomeName(BotOutcome outcome);

}  // namespace nv
