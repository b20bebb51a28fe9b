#pragma once
// The ball pickup: a ball that enters adds 1 or 2 balls from the next volley.
#include "engine/core/behaviour.hpp"

namespace nv {

class plusScript : public BehaviourOf<plusScript> {
public:
    int plusCount = 0;
    bool touched = false;  ///< reached the base wall; the round processing removes it

    /// The balls the pickup `tile` adds (1 or 2 by its tag; 0 for any other tile), before it has started.
    static int ballsOf(const Node& tile);

    void start() override;
    void onTriggerEnter(Collider2D* other) override;
    std::string dumpText() const override { return "+" + std::to_string(plusCount); }
};

}  // namespace nv
