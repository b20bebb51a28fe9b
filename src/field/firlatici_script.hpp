#pragma once
// The launcher tile: a ball inside is stopped and thrown upward again, up to
// 45 degrees to either side.
#include "engine/core/behaviour.hpp"

namespace nv {

class firlaticiScript : public BehaviourOf<firlaticiScript> {
public:
    static constexpr float kPush = 12000.0f;  // the launch push, so a thrown ball keeps the volley's speed
    bool touched = false;

    void onTriggerStay(Collider2D* other) override;
};

}  // namespace nv
