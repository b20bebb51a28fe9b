#pragma once
// The game scene's hub: chooses the mode, builds the level's rows, resets the
// scene's controllers before a level, keeps score, stars and rounds, settles
// every volley, breaks bricks, and decides wins and losses. Its operations and
// fields are the game's entry points; the work behind them is handed to small
// classes of its own: the interface (GameView), the break effects
// (BreakEffects), the rows (RowBuilder), the ball gathering (BallGathering),
// the power-ups (PowerUpActions), and the link that hears the field's signals
// (FieldLink).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/readied_copies.hpp"
#include "engine/core/scene_instance.hpp"
#include "field/level_status.hpp"
#include "field/power_up_kind.hpp"
#include "game/level_state.hpp"
#include "game/run_record.hpp"
#include "game/tile_layout.hpp"
#include "game/tile_pair.hpp"
#include "game/tile_pool.hpp"

namespace nv {

class Text;
class Slider;
class Button;
class Animation;
class WinLoseMenuScript;
class ballScript;
class GameView;
class BreakEffects;
class RowBuilder;
class PowerUpActions;
class RunKeeper;

class GameController : public SceneInstance<GameController> {
public:
    static constexpr int kPoolSize = 9;
    static constexpr float kStar1 = 0.04f, kStar2 = 0.6666f, kStar3 = 1.0f;

    // Scene data.
    NodeRef BoxesTemplate;
    NodeRef BoxesGO;
    NodeRef patlayankutu;
    NodeRef particle;
    std::vector<NodeRef> closeParticles;
    std::vector<NodeRef> openParticles;
    std::vector<Text*> pointList;
    int destroyedBoxCount = 0;
    std::vector<NodeRef> lightList;
    std::vector<NodeRef> settlingTiles;  ///< the round end's copy of the tiles, kept so it asks nothing of the heap
    NodeRef particlesParent;
    NodeRef warning;
    Slider* progressSlider = nullptr;
    NodeRef fill;
    std::array<NodeRef, 3> acikstars;
    std::array<NodeRef, 3> kapalistars;
    std::array<Text*, 2> levelText{};
    Text* pointTextUI = nullptr;
    int totalPoint = 0;
    int currentRoundPoint = 0;
    std::array<NodeRef, 3> awesomeTexts;
    NodeRef pointText;
    int combo = 0;
    int textCombo = 0;
    bool comboTextShowing = false;
    Animation* mainBallGlowAnimation = nullptr;
    int starcount = 0;
    bool alttanasilCooldown = true;
    int totalBoxCount = 0;
    WinLoseMenuScript* winloseScript = nullptr;
    std::vector<NodeRef> boxTypes;  ///< element t - 1 is the template of tile code t
    Button* adButton = nullptr;
    NodeRef tutorialPhone, tutorialTablet;
    NodeRef tempTut;
    bool isRVWatched = false;
    std::string levelString;
    bool geriAlindi = false;
    bool toplarEskihalineDonmeliMi = false;
    bool unlimitedMode = false;
    int currentLine = 1;
    Text* maxLineText = nullptr;
    Text* currentLineText = nullptr;
    NodeRef Powerups;
    Button* downButton = nullptr;
    Button* geriAlButton = nullptr;
    NodeRef getBallsWithAd;
    NodeRef mainBall;          ///< the main ball at the launch point (the launcher's node)
    Text* coinText = nullptr;  ///< the top bar's coin balance
    NodeRef runRestoredNote;   ///< the short note that a kept run was taken up again, with its NEW RUN button

    /// What the kept run of the level in play is known by: its level's fingerprint and its settled volleys.
    struct KeptRun {
        uint32_t fingerprint = 0;
        int volleys = 0;
    };

    GameController() = default;
    GameController(const GameController&) = default;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The level's state.
    LevelState levelState() const { return state_; }
    /// Moves the level to `s`. A start, the launcher's volley, a win and a loss do; Won and Lost are
    /// left only by the next start.
    void setLevelState(LevelState s);
    /// Launching and aiming are blocked: from a level's reset until 0.5 s after its start, and once it is won or lost.
    bool isgameend() const { return blocksLaunching(state_); }
    /// A level is in progress: false once it is won or lost.
    bool isgamerunning() const { return !levelEnded(state_); }
    /// The field's questions, answered.
    LevelStatus status() const;

    // Level start and modes.
    /// Builds the field of the current level (or a new endless run) and starts it; with `takeUpKeptRun`
    /// the mode's kept run of that level continues instead, when there is a sound one.
    void startLevel(bool takeUpKeptRun = false);
    /// Resets every part of the scene for a fresh level.
    void resetAllGame();
    /// Plays the current level, or a new endless run, again, from its start.
    void restartLevel();
    /// Moves on to the next level index.
    void nextLevel();
    /// Lets the player aim again after a start.
    void setisgameendFalse();
    /// The interstitial decision after a level change.
    void reklamCikar();

    // Rows.
    /// One random endless row for the current line.
    std::vector<TilePair> createRandomTypes();
    /// The current level's tiles and ball count (which it hands to the launcher); false when the level cannot start.
    bool getTypesFromSeed(std::vector<TilePair>& out);
    /// Places `types` into the field's cells, `startLine` rows above the bottom row.
    void createBoxes(const std::vector<TilePair>& types, int startLine);
    /// Creates the tile of code `boxType` (1 to 10) in `parent`; other codes leave the cell empty.
    void controllBoxTypes(int boxType, int health, Node* parent);
    /// Creates one tile of code `type` with its health code in `parent`, listed as a brick or a tile.
    void createBox(int type, int health, Node* parent);
    /// Endless mode after a volley: recycles the bottom row when the field is full and adds a new row.
    void feedEndlessRow();

    // Round cycle and scoring.
    /// Settles the volley that just ended: tiles, the slide, the banked score, the ball count.
    void checkEveryRound();
    /// Recomputes the progress bar and the stars.
    void controllProgress();
    /// Wins the level when its last brick is gone.
    void controllWin();
    /// Loses the level: the lose screen, and the visible bricks break up.
    void gameOver();
    /// Shows the praise text that matches `textCombo`, if any.
    void showAwesomeText();
    /// Score shown on screen: banked plus running.
    void showScore();

    // Brick destruction.
    /// A brick of the field reached 0: points, pop-up, effect, then progress and the win check.
    void destroyBox(Node* gelenBox);
    /// Breaks `gelenBox` for good with a fading effect and no points.
    void destroyAllBoxes(Node* gelenBox);
    /// At a loss: copies of the visible bricks break up; the bricks themselves are hidden.
    void createAndbreakFakeBalls();
    /// Animates one explosion line: its colliders are live for its first 0.15 s.
    void newExplosiveAnimation(Node* newExplosive);
    /// Deactivates `gelenObj` after `seconds` of game time.
    void waitandSetActive(Node* gelenObj, float seconds);

    // Ball gathering and panel switch.
    /// True shows the power-up bar, false the in-flight panel; always exactly one of them.
    void showAltPanel(bool powerUpsShown);
    /// Stops `ballList` and pulls it to the landing point (or the launcher), then hides it.
    void toplariCekStart(std::vector<ballScript*> ballList, Vec2 ballshitposition, bool collusion, Vec2 mainPosition);
    /// toplariCekStart for one ball the floor collected: it slides to `landing` and hides.
    void gatherLandedBall(ballScript* ball, Vec2 landing);
    /// Plays the main ball's glow; the count has no effect.
    void mainBallGlowEffect(int donguSayisi);

    // Power-ups. Each pays from the stock first and coins second, then holds every power-up back for
    // 0.5 s; a refused one changes nothing and says why.
    /// Clears the bottom row with a line across it (between volleys).
    PowerUpRefusal alttanSil();
    /// Turns up to two visible plain bricks into exploding bricks (between volleys).
    PowerUpRefusal patlayantop();
    /// Every ball of the next volley bounces off the floor once (between volleys).
    PowerUpRefusal sekentop();
    /// `plus` more balls for the next volley only (between volleys).
    PowerUpRefusal moreBalls(int plus);
    /// Takes the volley in flight back: the bricks get their start-of-volley health, the balls come home
    /// and the field stays where it was.
    PowerUpRefusal geriAl();
    /// Starts the 0.5 s lock after a use.
    void setAlttansilCooldown();
    /// Shows every power-up button's stock, or its price when none is owned.
    void showPowerUpStock();
    /// Adds `plus` balls to the coming volley only.
    void addBallsDirectly(int plus);
    void moreBallsGecici(int plus);
    /// Doubles the coming volley's balls.
    void moreBallsGecici();

    // Continues and ad offers.
    static constexpr int kContinuePrice = 100;
    static constexpr int kAdBalls = 50;
    /// The continue: the field moves back up one step and the three bottom rows are cleared.
    void alttanUcSil();
    /// The lose screen's continue for kContinuePrice coins; nothing without them.
    void alttanucsilSatinAl();
    /// The lose screen's continue for a rewarded video.
    void alttanSilAd();
    /// kAdBalls more balls for a rewarded video, offered by `butonGO` (hidden once asked); nothing without a video.
    void addBallsAd(Node* butonGO);
    /// `count` coins for a rewarded video; the coin-offer button greys out at once.
    void getCoinAdInLevel(int count);
    void setAdButton(Button* Gelen_adButton) { adButton = Gelen_adButton; }
    /// The button the ads manager greys out once its coins are paid.
    void setInteractableButton(Node* button);
    /// After a continue's explosions: the player may launch again.
    void resumeAfterContinue();
    /// Shows the stored coin balance.
    void refreshCoins();

    /// Shows the endless mode's current line.
    void showCurrentLine();
    /// The level's rows were laid out: false in the test state and for a level that could not be read.
    bool levelStarted() const { return !testState_ && state_ != LevelState::NotStarted; }
    /// True while the level designer's grid is played: the player's progress, analytics and ads are
    /// left alone, and moving on returns to the designer.
    static bool playtest();

    // The small classes the work is handed to; they keep no state, so each call makes one.
    GameView view();
    BreakEffects effects();
    RowBuilder rows();
    PowerUpActions powerUps();
    RunKeeper runs();
    KeptRun& keptRun() { return keptRun_; }
    /// The record and words a kept run is written through, reused so that keeping asks nothing of the heap.
    struct RunScratch {
        RunRecord record;
        std::vector<int32_t> words;
    };
    RunScratch& runScratch() { return runScratch_; }
    /// The lists an endless row is drawn and laid out through, reused so that a new row asks nothing of the heap.
    struct RowScratch {
        std::vector<TilePair> pool, row;
        std::vector<PlacedTile> placed;
    };
    RowScratch& rowScratch() { return rowScratch_; }
    /// The endless mode's tiles waiting for reuse.
    TilePool& tilePool() { return tilePool_; }
    /// What the power-ups that put tiles in take instead of building: the clearing line, the exploding
    /// bricks and their lines, and the break effect of each brick they replace.
    struct PowerUpCopies {
        ReadiedCopies clearLines, explodingBricks, explodingLines, replacedBreaks;
    };
    PowerUpCopies& powerUpCopies() { return powerUpCopies_; }
    /// The hidden node readied copies wait under (made on first use).
    Node* readiedHolder();

private:
    void createPoint(Node* gelenBox);
    Routine deactivateAfter(NodeRef obj, float seconds);

    LevelState state_ = LevelState::Starting;
    RoutineId lock_ = 0;
    bool testState_ = false;  // started without the remote configuration: no rows, nothing to win
    KeptRun keptRun_;
    RunScratch runScratch_;
    RowScratch rowScratch_;
    TilePool tilePool_;
    PowerUpCopies powerUpCopies_;
    NodeRef readiedHolder_;
};

}  // namespace nv
