#pragma once
// The lightning tile: every ball that enters strikes the live bricks of its
// column, its row, or both, one point each.
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class AudioSource;
class AudioClip;
class Animation;

class lightScript : public BehaviourOf<lightScript> {
public:
    NodeRef yukariLight;  ///< template of the vertical beam
    NodeRef yanaLight;    ///< template of the horizontal beam
    AudioSource* As = nullptr;
    const AudioClip* lightSound = nullptr;
    NodeRef ortadakiIsin;  ///< the tile's middle beam graphic (a child of the tile)
    /// The field's edge markers: a beam spans its row or column between them, however the rows have slid.
    NodeRef fieldTop, fieldBottom, fieldLeft, fieldRight;
    bool touched = false;
    bool yukari = true;
    bool yana = false;
    NodeRef newLight;
    NodeRef newLightYana;
    NodeRef mainParent;
    std::vector<NodeRef> lightList;
    std::vector<NodeRef> inlineBoxes;
    std::vector<Animation*> animations;

    lightScript() = default;
    lightScript(const lightScript& o);

    void awake() override;
    void start() override;
    void onTriggerEnter(Collider2D* other) override;

    /// Sets the strike lines from a health code: 0 column, 1 row, 2 both; other codes keep the template's.
    void setDirectionCode(int code);
    /// Adds the field's live bricks that share the tile's column and/or row.
    void getInLineBoxes();
    /// Forgets a brick that was destroyed.
    void forgetBox(const NodeRef& box);
    /// Builds the tile's beams (once) in a holder beside it in its parent, as its start does: a tile kept for
    /// reuse is built with them.
    void prepare();
    /// Strikes column and/or row: true when the tile strikes that line.
    bool strikesColumn() const { return yukari || (!yukari && !yana); }
    bool strikesRow() const { return yana || (!yukari && !yana); }

private:
    void giveDamage();
    void fitBeams();
    std::vector<NodeRef> strikeList_;
};

}  // namespace nv
