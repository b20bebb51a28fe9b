#pragma once
// The launcher on the main ball: owns the ball pool, fires a volley along the
// aim one ball every 0.05 s, speeds long volleys up, counts the balls that
// come back and hands over to the round processing when the last is home.
// It tells the level what happens through its signals.
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"
#include "engine/core/tween_ref.hpp"
#include "field/launcher_signals.hpp"

namespace nv {

class Text;
struct Sprite;
class bottomwallSc;

class ShootSc : public SceneInstance<ShootSc> {
public:
    static constexpr float kPush = 12000.0f;           // one fixed step of this force: 240 world units per second
    static constexpr float kLaunchInterval = 0.05f;    // game seconds between two balls of a volley
    static constexpr float kDesignFieldScale = 20.0f;  // the field's scale on the 16:9 screen the push is set for
    static constexpr double kDueSlack = 1e-4;          // sums of frame times miss a due time by rounding only

    int ballcount = 0;
    int ballshootCount = 0;
    int launchedBall = 0;
    int destroyedcount = 0;
    Text* ballCountText = nullptr;
    std::vector<const Sprite*> ballSprites;  ///< main-ball sprite per skin
    std::vector<Color> ballColors;           ///< main-ball colour per skin
    std::vector<NodeRef> ballTemplates;      ///< ball template per skin
    bool canShoot = false;
    bool ballsdowning = false;
    NodeRef balls;  ///< container of the pooled balls
    std::vector<NodeRef> ballList;
    bottomwallSc* bottomwallsc = nullptr;
    std::vector<Vec3> Waypoints3;
    int speedUpSeconds = 0;  ///< unpaused real seconds the speed-up has counted in this volley
    NodeRef fakeBall;        ///< the countdown ball of the volley being launched
    /// Template of the countdown ball: the main ball's look and label, nothing that launches or aims.
    NodeRef countdownBall;
    LauncherSignals signals;  ///< not copied: a copy's listeners are its own

    ShootSc() = default;
    ShootSc(const ShootSc& o);

    /// Stops the launcher, rebuilds the pool and recentres for a fresh level.
    void resetShootSc();
    /// Sets the main ball's sprite and creates ballshootCount balls of the current skin.
    void createBalls();
    /// Frees every pooled ball.
    void destroyAllBalls();
    /// The main ball's label: "x" + count.
    void setBallCountText(int count);
    /// Tops the pool up to the larger of ballcount and ballshootCount; never shrinks it. Balls built
    /// ahead by keepSpareBalls are taken first.
    void yenitoplarEkle();
    /// Builds balls ahead, hidden in the pool's container but not yet in ballList, until the pool and
    /// its spares hold `total` balls: a volley end that adds balls then takes them without building any.
    void keepSpareBalls(int total);
    /// Builds the countdown ball ahead, hidden, so that the first launch of a level shows it without building.
    void prepareCountdownBall();
    /// Balls built ahead and not yet taken into ballList.
    int spareBalls() const { return static_cast<int>(spares_.size() - spareTaken_); }
    /// Starts the volley along `shootDirection`.
    void launchBalls(Vec2 shootDirection);
    /// Starts the volley-end check.
    void controllCanShoot();
    /// Starts the volley-end check.
    void controllCanShotStarter() { controllCanShoot(); }
    /// Brings every ball in flight straight back.
    void ballDowsFunction();
    /// Starts the speed-up of a long volley afresh.
    void startSpeeder();
    /// The staged show's launch: the first `ballcount` pool balls leave one every 0.1 s of game time along
    /// `Waypoints3` instead of flying. No push, no speed-up; `shootDirection` is not used.
    void launchBalls2(Vec2 shootDirection);
    /// Stops the first `ballcount` pool balls and logs "stopping" for each: a waypoint ball takes no
    /// further waypoint and fades; any other ball's scripted move ends where it is, and a physics
    /// flight is left alone.
    void stopMove();
    /// The level's answers as of now; the defaults when no level listens.
    LevelStatus levelStatus();
    /// The push that sends a ball along `direction` at the launch speed. The push is set in world
    /// units for the 16:9 field; a field fitted smaller or larger gets it in proportion, so a ball
    /// crosses the field in the same time on every screen.
    Vec2 pushAlong(Vec2 direction) const;
    /// Where the main ball stands once its move to the landing point has ended, in its parent's units.
    Vec3 launchPoint() const;
    /// Puts the main ball and the balls' holder at `local` (its parent's units) at once: a kept run taken up.
    void placeAt(Vec3 local);

private:
    Node* makeBall();
    Node* buildBall(int skin);
    Node* makeCountdownBall();
    int currentSkin() const;
    Routine launchRoutine(Vec2 shootDirection);
    Routine waypointLaunch();
    Routine gameRunning();
    Routine controllCanShootRoutine();
    Routine ballsDows();
    /// Ends the countdown ball's volley: it is hidden at the frame's end and kept for the next one.
    void putCountdownAway();
    Routine hideAtFrameEnd(NodeRef ball);
    /// Puts the balls' holder at the volley's landing point once none of its balls is shown.
    Routine settleHolder(Vec3 to);
    bool ballShown() const;

    RoutineId speeder_ = 0;
    RoutineId holderMove_ = 0;
    // From a launch to its volley end; the speed-up runs while it holds. The
    // launch count alone cannot say so: the game controller clears it after
    // every broken brick, which would end the speed-up of the very volleys it is for.
    bool volleyInFlight_ = false;
    std::vector<ballScript*> recalled_;  // the recall's list, kept so a recall asks nothing of the heap
    NodeRef countdown_;                  // the countdown ball, shown for each launch and hidden between
    TweenRef homing_;                    // the main ball's move to the landing point
    Vec3 homingTo_{};
    std::vector<NodeRef> spares_;  // balls built ahead of skin spareSkin_, taken from the front
    size_t spareTaken_ = 0;        // how many of spares_ ballList took
    int spareSkin_ = -1;
    int readied_ = 0;  // balls keepSpareBalls readied for play; 0 before it ran and once play built past them
};

}  // namespace nv
