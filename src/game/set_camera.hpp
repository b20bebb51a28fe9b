#pragma once
// Fits the play field to the screen's shape once at the start, then lays the
// interface out around the field from the screen points of its edge markers.
#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class setCamera : public SceneInstance<setCamera> {
public:
    static constexpr float kDesignAspect = 1.777f;  // the 16:9 portrait screen the field is built for
    static constexpr float kFitAbove = 0.901f;      // screens at least about as tall as 16:10 narrow the field
    // Interface distances in design pixels (1080 x 1920), drawn at the canvas's scale.
    static constexpr float kBallLabelDepth = 48;  // the main ball's count hangs this far under the floor line
    static constexpr float kBarGap = 20;          // between the bottom buttons and the power-up bar
    static constexpr float kWarningAboveFloor = 85;
    static constexpr float kSpeedUpAboveFloor = 225;

    float oran = 1;
    float sabitOran = kDesignAspect;
    NodeRef gamePlay, altbutonlar, altpanel;
    NodeRef altCizgi, altCizgiScreen, sagCizgi, sagCizgiScreen, solCizgi, solCizgiScreen;
    NodeRef cerceve, ustpanel, ustStats, ustCizgi, ustCizgiScreen;
    NodeRef progressBar, pointText, level, pauseButton, unlimitedModeUI, howtoplayButton, powerUps, background;
    /// Placed with the power-up bar, which it stands in for while balls fly.
    NodeRef inFlightPanel;
    /// Shown over the field, just above its floor line.
    NodeRef warning, speedUpBadge;
    /// Design pixels kept free at the screen's foot (the banner's strip): the power-up bar stays above them.
    float bottomReserve = 0;

    setCamera() = default;
    setCamera(const setCamera&) = default;

    void awake() override;
    void start() override;
    /// Fits again when the screen changes size (a resized desktop window).
    void update() override;

    /// Scales the field for the screen's aspect and places the interface around it.
    void setEnvirement();
    /// The top line's screen point.
    Vec2 getUstCizgiPos() const;

private:
    Vec2 screenPoint(const NodeRef& n) const;
    void restoreDesignScales();
    /// The power-up bar and the in-flight panel under the bottom buttons, whose lower edge is at `under`.
    void placeBottomBar(float centreX, float under);

    // The scales the scene was built with, so a second fit starts from them rather than from the first fit.
    Vec3 gamePlayScale_{1, 1, 1}, powerUpsScale_{1, 1, 1}, inFlightScale_{1, 1, 1}, backgroundScale_{1, 1, 1};
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace nv
