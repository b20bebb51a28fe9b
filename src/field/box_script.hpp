#pragma once
// A numbered brick: health shown on its face, one point lost per ball contact,
// coloured by health, broken at exactly 0. Exploding bricks own their lines.
#include <array>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class ReadiedCopies;

class SpriteRenderer;
class Text;
struct Sprite;
class Animation;
class boxesScript;

class boxScript : public BehaviourOf<boxScript> {
public:
    static constexpr float kFaceRestScale = 0.83f;
    static constexpr float kLabelRestScale = 0.009f;

    std::vector<SpriteRenderer*> sprites;  ///< 0 outline, 1 fill, 2 glow (bound from the child layout)
    Text* healthText = nullptr;
    std::array<const Sprite*, 2> patlayanImages{};  ///< marker for two lines, for one line
    bool isExplosive = false;
    bool explosiveDouble = false;
    bool directionUp = true;
    std::vector<NodeRef> explosiveLines;
    /// Where makeExplosionLines takes its lines from when set (a brick put in by a power-up in play);
    /// otherwise they are built. Not copied.
    ReadiedCopies* readiedLines = nullptr;
    boxesScript* boxessc = nullptr;
    NodeRef explosiveTemplate;  ///< one explosion line, vertical; outside the brick's subtree
    int health = 0;
    int healthOnLastRound = 0;
    int tileCode = 0;  ///< the tile code it was made from (1 to 6); 0 when not made from a code
    Animation* anim = nullptr;

    boxScript() = default;
    boxScript(const boxScript& o);

    void awake() override;
    void start() override;
    /// Builds the bomb's explosion lines (once; nothing for other bricks). A bomb placed hidden above the
    /// field has them built when placed, so that sliding into view asks nothing of the heap.
    void makeExplosionLines();
    void onCollisionEnter(const Collision& c) override;
    void onTriggerEnter(Collider2D* other) override;
    std::string dumpText() const override;

    /// One point of damage; at exactly 0 the brick breaks (and fires its lines when exploding).
    void hitFunc();
    /// An explosion line reached the brick: it breaks whatever its health.
    void getExplosiveHit();
    /// Back to the start-of-round health, visuals at rest (take-back).
    void geriAlBox();
    /// A started brick taken up again in another cell (a recycled row's brick reused): `newHealth`, the
    /// visuals at rest and the start's colours, bound to the field it is in now, as a fresh copy starts.
    void refit(int newHealth);
    /// Writes `health` on the face, in a smaller size when it has more than two digits.
    void showHealth();

protected:
    /// Health reached exactly 0: the lines fire when exploding, and the field's listeners score the brick.
    virtual void broken();

private:
    void bindParts();
    void restVisuals();
    float labelFontSize_ = 0;  ///< the template's label size, kept for two-digit healths
};

}  // namespace nv
