#pragma once
// The game scene's hub: chooses the mode, builds the level's rows, resets the
// scene's controllers before a level, keeps score, stars and rounds, settles
// every volley, breaks bricks, and decides wins and losses.
#include <array>
#include <string>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"
#include "game/tile_pair.hpp"

namespace nv {

class Text;
class Slider;
class Button;
class Animation;
class ParticleSystem;
class WinLoseMenuScript;
class ballScript;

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
    NodeRef particlesParent;
    NodeRef warning;
    bool isgamerunning = true;
    bool isgameend = false;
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
    NodeRef mainBall;  ///< the main ball at the launch point (the launcher's node)

    GameController() = default;
    GameController(const GameController&) = default;

    void awake() override;
    void start() override;

    // Level start and modes.
    /// Builds the field of the current level (or a new endless run) and starts it.
    void startLevel();
    /// Resets every part of the scene for a fresh level.
    void resetAllGame();
    /// Plays the current level, or a new endless run, again.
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
    void createBox(int type, int health, Node* parent);
    /// Endless mode after a volley: recycles the bottom row when the field is full and adds a new row.
    void feedEndlessRow();

    // Round cycle and scoring.
    void checkEveryRound();
    void controllProgress();
    void controllWin();
    void gameOver();
    void showAwesomeText();
    /// Score shown on screen: banked plus running.
    void showScore();

    // Brick destruction.
    void destroyBox(Node* gelenBox);
    void destroyAllBoxes(Node* gelenBox);
    void createAndbreakFakeBalls();
    void newExplosiveAnimation(Node* newExplosive);
    void waitandSetActive(Node* gelenObj, float seconds);

    // Ball gathering and panel switch.
    void showAltPanel(bool powerUpsShown);
    void toplariCekStart(std::vector<ballScript*> ballList, Vec2 ballshitposition, bool collusion, Vec2 mainPosition);
    void mainBallGlowEffect(int donguSayisi);

    // Power-up pieces the field relies on.
    void addBallsDirectly(int plus);
    void moreBallsGecici(int plus);
    void moreBallsGecici();

    /// Shows the endless mode's current line.
    void showCurrentLine();
    bool levelStarted() const { return levelStarted_; }
    /// True while the level designer's grid is played: the player's progress, analytics and ads are
    /// left alone, and moving on returns to the designer.
    static bool playtest();

private:
    Routine writeLevelText();
    Routine controllWarningObject();
    Routine starAnimation(NodeRef star);
    Routine doAnimations(NodeRef text);
    Routine toplariCek(std::vector<Handle<ballScript>> balls, Vec2 ballshitposition, bool collusion, Vec2 mainPosition);
    Routine explosiveAnimation(NodeRef line);
    Routine deactivateAfter(NodeRef obj, float seconds);
    void playParticleAt(Node* effect, Vec3 position, bool fading);
    void createPoint(Node* gelenBox);
    bool levelStarted_ = false;
};

}  // namespace nv
