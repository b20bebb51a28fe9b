#pragma once
// The brick field: the grid of cells that hold bricks and tiles, the lists of
// live, destroyed and tile objects, the row slide, the loss check, the colour
// rules and the brick sounds. It and its bricks tell the level what happens
// through its signals.
#include <memory>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"
#include "engine/core/tween_ref.hpp"
#include "field/brick_field_signals.hpp"

namespace nv {

class SpriteRenderer;
class AudioSource;
class AudioClip;

class boxesScript : public SceneInstance<boxesScript> {
public:
    // Grid geometry in the field's local units.
    static constexpr int kRowCells = 9;
    static constexpr int kLevelCells = 153;   // 17 rows
    static constexpr int kEndlessCells = 90;  // 10 rows
    static constexpr float kColumnStep = 0.625f;
    static constexpr float kColumnOrigin = -2.495f;
    static constexpr float kRowStep = 0.645f;
    static constexpr float kLevelBottom = -3.185f;
    static constexpr float kEndlessBottom = 0.615f;
    static constexpr float kSlideStep = 0.637f;  // deliberately not kRowStep: rows close up as they come down
    static constexpr float kRevealLow = 1.042f;
    static constexpr float kRevealHigh = 1.68f;
    static constexpr float kHiddenAbove = 1.3f;
    static constexpr float kLossBelow = -3.9f;
    static constexpr float kFastSlideWorldHeight = 40.0f;

    std::vector<NodeRef> boxes;           ///< live bricks, lowest first
    std::vector<NodeRef> destroyedBoxes;  ///< bricks destroyed in the running volley
    std::vector<NodeRef> others;          ///< tiles (codes 7 and above)
    std::vector<Color> startColor;        ///< outline colours by band
    std::vector<Color> glowColor;         ///< glow colours; the break particles use 24
    AudioSource* As = nullptr;
    AudioSource* As2 = nullptr;
    const AudioClip* pop = nullptr;
    const AudioClip* blast = nullptr;
    BrickFieldSignals signals;  ///< not copied: a copy's listeners are its own

    boxesScript() = default;
    boxesScript(const boxesScript& o);

    /// Empties the lists and lays the grid out for the mode (153 cells in level mode, 90 in endless).
    void boxlariResetle();
    /// The level's answers as of now; the defaults when no level listens.
    LevelStatus levelStatus();
    /// Stops a running slide.
    void resetBoxesScript();
    /// Destroys every cell that holds nothing (level mode, after the rows are created).
    void clearEmptyChilds();
    /// Slides the rows: 0 down (checking the loss first), a negative value one step up at once.
    void boxlariKaydir(int loopDir);
    /// Takes the take-back snapshot: every live brick remembers its health.
    void setBoxesLastRoundHealths();
    /// Restores the bricks of the running volley to their start-of-round health.
    void geriAlBoxes();
    /// Puts the destroyed bricks back into `boxes`, keeping it ordered lowest first.
    void destroyedBoxesToBoxes();
    /// The play colour rule by health band.
    void controllColors(int health, SpriteRenderer* neonCizgiSprite, SpriteRenderer* glowSprite) const;
    /// The start colour rule, cycling every 21 points of health.
    void controllColorsForStart(int health, SpriteRenderer* neonCizgiSprite, SpriteRenderer* glowSprite) const;
    void collusingSound();
    void blastSound();
    /// Switches on the bricks and tiles whose cells are inside the reveal window.
    void gorunmezBoxlariKontrolEt();

    /// The cell holding `tile` (its parent), for the height tests.
    static float cellHeight(const NodeRef& tile);
    /// Indices into the colour arrays for a health under each rule; -1 when the rule leaves colours as they are.
    static int playOutlineIndex(int health);
    static int playGlowIndex(int health);
    static int startIndex(int health);

    /// Readies the records of the row slides ahead (before play), so that sliding asks nothing of the heap.
    void prepareSlides();

private:
    static constexpr size_t kPreparedSlides = 2;  // a slide's step, and a step up over it
    // One step of a slide: every cell moved by one tween, eased as a tween per cell would move it.
    struct Slide {
        std::vector<NodeRef> cells;
        std::vector<float> from, to;
        TweenRef tween;
    };

    Routine boxlariKaydirmaAnimasyonu(int donguSayisi, float inmeSuresi, float carpan);
    /// Moves every cell down by `stepHeight` over `seconds`; the record is kept for later slides.
    Slide& startSlide(float stepHeight, float seconds);

    std::vector<std::unique_ptr<Slide>> slides_;  // reused once their tween has ended
};

}  // namespace nv
