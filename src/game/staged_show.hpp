#pragma once
// The staged show's controller: lays the ad brick into its cell, fills the
// launcher's pool with waypoint balls, starts the waypoint launch, and once the
// brick has burst (or the balls have run their whole path) plays it again.
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Camera;
class ParticleSystem;

class StagedShow : public SceneInstance<StagedShow> {
public:
    NodeRef adBrickTemplate;  ///< inactive template carrying adBoxScript
    NodeRef brickCell;        ///< the cell of the brick field the ad brick is laid into
    Handle<ParticleSystem> burst;
    Camera* camera = nullptr;
    float fieldHalfWidth = 60.0f;  ///< world units the view keeps on each side of the centre
    float viewCentreY = 0;         ///< world height the view is centred on
    int brickHealth = 8;
    int ballCount = 12;
    float launchDelay = 0.8f;  ///< game seconds from laying the brick to the launch
    float replayDelay = 2.0f;  ///< game seconds from the burst to the next show
    int showsEnded = 0;

    StagedShow() = default;
    StagedShow(const StagedShow& o);

    void start() override;
    /// Fits the view again when the window changes shape.
    void update() override;
    /// The ad brick of the running show, or null between shows.
    Node* adBrick() const { return brick_.get(); }

private:
    void fitView();
    void layBrick();
    Routine play();

    NodeRef brick_;
    float designHalfHeight_ = 0;              // the camera's size as the scene set it
    int fittedWidth_ = 0, fittedHeight_ = 0;  // the screen the view was fitted to
};

}  // namespace nv
