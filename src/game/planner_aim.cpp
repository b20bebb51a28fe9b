#include "game/planner_aim.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/bounce_angle.hpp"
#include "engine/core/collider_2d.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/random.hpp"
#include "field/aiming.hpp"
#include "field/ball_script.hpp"
#include "field/bottomwall_sc.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/brick_weight.hpp"

namespace nv {

namespace {
constexpr float kCastDistance = 400;  // world units: longer than any straight run across the field
constexpr float kSkin = 1e-3f;        // steps a bounce off its surface so the next cast starts clear

}  // namespace

PlannerAim::PlannerAim() {
    // A path meets at most one brick a bounce.
    contacts_.reserve(kMaxBounces);
    shots_.reserve(kAimSteps);
    good_.reserve(kAimSteps);
}

double PlannerAim::scoreShot(PhysicsSystem& physics, Vec2 origin, Vec2 direction, float radius, int balls) {
    auto& contacts = contacts_;
    contacts.clear();
    Vec2 p = origin;
    Vec2 d = direction.normalized();
    for (int bounce = 0; bounce < kMaxBounces; ++bounce) {
        const auto hit = physics.circleCast(p, radius, d, kCastDistance, 1u);
        if (!hit || !hit->collider) break;
        Node* n = hit->collider->node();
        if (!n) break;
        if (auto* wall = n->getComponent<bottomwallSc>(); wall && wall->bottomwall) break;
        if (auto* brick = n->getComponent<boxScript>()) {
            auto it =
                std::find_if(contacts.begin(), contacts.end(), [brick](const auto& c) { return c.first == brick; });
            if (it == contacts.end())
                contacts.emplace_back(brick, 1);
            else
                ++it->second;
        }
        const Vec2 normal = hit->normal;
        d = keepOffHorizontal((d - normal * (2.0f * d.dot(normal))).normalized(), normal,
                              ballScript::kMinBounceDegrees);
        p = hit->centroid + normal * kSkin;
    }
    // Every ball of the volley follows this path until a brick on it breaks, so a brick met k times takes
    // about k points per ball, never more than it has.
    double score = 0;
    for (const auto& [brick, k] : contacts) {
        const int health = std::max(1, brick->health);
        const int damage = std::min(k * balls, health);
        const float h = boxesScript::cellHeight(NodeRef(brick->node()));
        const double weight = brick_weight::weight(brick_weight::lowness(h), brick_weight::inDanger(h));
        score += weight * damage / health * 10;
        if (k * balls >= health) score += weight * brick_weight::kBreakBonus;
    }
    return score;
}

std::optional<Vec2> PlannerAim::choose(const World& world, Random& rng) {
    ShootSc* launcher = ShootSc::instance;
    Aiming* aim = Aiming::instance;
    PhysicsSystem* physics = PhysicsSystem::of(world);
    if (!launcher || !aim || !physics) return std::nullopt;
    const Vec2 origin = launcher->node()->position().xy();
    const float radius = aim->castRadius();
    const int balls = std::max(1, launcher->ballcount);
    auto& shots = shots_;
    shots.clear();
    double best = 0;
    // Straight up first, then ever wider to both sides.
    const float step = 2 * kMaxAimAngle / static_cast<float>(kAimSteps - 1);
    for (int i = 0; i < kAimSteps; ++i) {
        const int k = (i + 1) / 2;
        const float angle = static_cast<float>(i % 2 == 1 ? k : -k) * step;
        const Vec2 d = Vec2{0, 1}.rotated(angle);
        const double s = scoreShot(*physics, origin, d, radius, balls);
        shots.emplace_back(d, s);
        best = std::max(best, s);
    }
    auto& good = good_;
    good.clear();
    for (const auto& [d, s] : shots)
        if (s >= best * (1 - kNearBest)) good.push_back(d);
    // With nothing in reach every shot is as good: straight up then.
    if (best <= 0) return shots.front().first;
    return good[static_cast<size_t>(rng.range(0, static_cast<int>(good.size())))];
}

}  // namespace nv
