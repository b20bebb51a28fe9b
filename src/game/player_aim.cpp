#include "game/player_aim.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.hpp"
#include "game/brick_weight.hpp"

namespace nv {

namespace {
constexpr double kAfterBrick = 0.5;   // what the bounce mark promises after a brick: the balls come back soon
constexpr double kAfterWall = 0.8;    // after a side wall the whole volley follows the mark
constexpr double kBehindShare = 0.1;  // balls above the bricks wear down every brick open to the top
constexpr double kPlusWorth = 6;      // per ball a plus tile adds
constexpr double kLightShare = 0.5;   // a lightning tile's strike is one point per ball on its line
constexpr double kLauncherWorth = 3;
constexpr float kInf = std::numeric_limits<float>::infinity();

double brickWorth(const SeenBrick& b, int balls) {
    const double weight = brick_weight::weight(b.lowness, b.danger);
    const int damage = std::min(balls, b.health);
    return weight * (10.0 * damage / b.health + (balls >= b.health ? brick_weight::kBreakBonus : 0));
}

// Where a ball's centre moving from `o` along `d` first touches the brick, as a distance; none when it misses.
std::optional<float> entry(Vec2 o, Vec2 d, const SeenBrick& b, float radius) {
    float lo = 0, hi = kInf;
    const float half[2] = {b.half.x + radius, b.half.y + radius};
    const float org[2] = {o.x - b.centre.x, o.y - b.centre.y};
    const float dir[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(dir[axis]) < 1e-9f) {
            if (std::fabs(org[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        float t0 = (-half[axis] - org[axis]) / dir[axis];
        float t1 = (half[axis] - org[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return std::nullopt;
    }
    return lo;
}

bool crosses(Vec2 o, Vec2 d, float length, const SeenTile& t, float radius) {
    const Vec2 to = t.centre - o;
    const float along = std::clamp(to.dot(d), 0.0f, length);
    return (o + d * along - t.centre).length() <= t.radius + radius;
}

double tileWorth(const TableView& v, const SeenTile& t) {
    switch (t.kind) {
        case SeenTileKind::PlusBalls:
            return kPlusWorth * t.plus;
        case SeenTileKind::Launcher:
            return kLauncherWorth;
        case SeenTileKind::Lightning: {
            double worth = 0;
            for (const SeenBrick& b : v.bricks) {
                const bool column = t.strikesColumn && std::fabs(b.centre.x - t.centre.x) < v.columnStep * 0.5f;
                const bool row = t.strikesRow && std::fabs(b.centre.y - t.centre.y) < b.half.y;
                if (column || row) worth += brickWorth(b, v.balls);
            }
            return kLightShare * worth;
        }
    }
    return 0;
}

double tilesOn(const TableView& v, Vec2 o, Vec2 d, float length) {
    double worth = 0;
    for (const SeenTile& t : v.tiles)
        if (crosses(o, d, length, t, v.ballRadius)) worth += tileWorth(v, t);
    return worth;
}

// Following the bounce mark with the eye from the ghost ball to the first brick or wall on its line.
double alongMark(const TableView& v, Vec2 from, Vec2 d, const SeenBrick* left) {
    float wall = kInf;
    if (d.x > 1e-6f) wall = std::min(wall, (v.right - v.ballRadius - from.x) / d.x);
    if (d.x < -1e-6f) wall = std::min(wall, (v.left + v.ballRadius - from.x) / d.x);
    if (d.y > 1e-6f) wall = std::min(wall, (v.top - v.ballRadius - from.y) / d.y);
    if (!std::isfinite(wall)) wall = 1e4f;
    const SeenBrick* first = nullptr;
    float nearest = std::max(0.0f, wall);
    for (const SeenBrick& b : v.bricks) {
        if (&b == left) continue;
        const std::optional<float> t = entry(from, d, b, v.ballRadius);
        if (t && *t > 1e-3f && *t < nearest) {
            nearest = *t;
            first = &b;
        }
    }
    return tilesOn(v, from, d, nearest) + (first ? brickWorth(*first, v.balls) : 0);
}

// Bricks with nothing above them in their column: the ones balls above the field come down on.
double openToTheTop(const TableView& v) {
    double worth = 0;
    for (const SeenBrick& b : v.bricks) {
        const bool covered = std::any_of(v.bricks.begin(), v.bricks.end(), [&](const SeenBrick& o) {
            return &o != &b && std::fabs(o.centre.x - b.centre.x) < v.columnStep * 0.5f && o.centre.y > b.centre.y;
        });
        if (!covered) worth += brickWorth(b, v.balls);
    }
    return worth;
}

// Whether the dotted line slips between bricks (or a brick and a wall) on its way up: a volley through
// such a gap is caught above the bricks.
bool threadsAGap(const TableView& v, Vec2 d, float length) {
    if (d.y <= 1e-6f) return false;
    const float reach = 2 * v.columnStep;
    for (const SeenBrick& b : v.bricks) {
        const float t = (b.centre.y - v.launch.y) / d.y;
        if (t <= 0 || t >= length) continue;
        const float x = v.launch.x + d.x * t;
        bool left = x - v.left < reach, right = v.right - x < reach;
        for (const SeenBrick& o : v.bricks) {
            if (std::fabs(o.centre.y - b.centre.y) > o.half.y) continue;
            if (o.centre.x < x && x - o.centre.x < reach) left = true;
            if (o.centre.x > x && o.centre.x - x < reach) right = true;
        }
        if (left && right) return true;
    }
    return false;
}

// The brick a person goes for without thinking: the one nearest the bottom line, then the one nearest the
// launch point's column.
const SeenBrick* obviousTarget(const TableView& v) {
    const SeenBrick* best = nullptr;
    for (const SeenBrick& b : v.bricks) {
        if (!best || b.centre.y < best->centre.y - best->half.y ||
            (std::fabs(b.centre.y - best->centre.y) <= best->half.y &&
             std::fabs(b.centre.x - v.launch.x) < std::fabs(best->centre.x - v.launch.x)))
            best = &b;
    }
    return best;
}

float angleOf(Vec2 d) { return std::atan2(-d.x, d.y) * kRad2Deg; }  // positive to the left of straight up
}  // namespace

double PlayerAim::judge(const TableView& view, Vec2 direction, const std::optional<AimPreview>& seen) {
    if (!seen) return 0;
    const Vec2 d = direction.normalized();
    const float length = (seen->contact - view.launch).length();
    double worth = tilesOn(view, view.launch, d, length);
    if (const SeenBrick* b = view.brickOf(seen->touched)) {
        worth += brickWorth(*b, view.balls);
        if (seen->bounce.lengthSq() > 0) worth += kAfterBrick * alongMark(view, seen->contact, seen->bounce, b);
        return worth;
    }
    if (seen->bounce.lengthSq() == 0) return worth;
    if (seen->normal.y < -0.5f) {
        worth += alongMark(view, seen->contact, seen->bounce, nullptr);
        // Through a gap to the top: the volley gets behind the bricks.
        if (threadsAGap(view, d, length)) worth += kBehindShare * openToTheTop(view);
        return worth;
    }
    if (std::fabs(seen->normal.x) > 0.5f)
        return worth + kAfterWall * alongMark(view, seen->contact, seen->bounce, nullptr);
    return worth;  // the floor: nothing for this volley
}

std::optional<PlayerAim::Choice> PlayerAim::choose(const TableView& view, const Preview& preview, Random& rng) {
    const bool goObvious = rng.value() < kObviousShare;
    const float error = rng.range(-kAimError, kAimError);
    if (!preview) return std::nullopt;
    Choice c;
    if (view.bricks.empty()) {
        // Nothing in sight yet (the rows above are still hidden): a shot straight up brings them down.
        c.meant = {0, 1};
        c.played = Vec2{0, 1}.rotated(error);
        return c;
    }

    struct Tried {
        Vec2 d;
        double worth;
        const SeenBrick* touched;
    };
    std::vector<Tried> tried;
    const int steps = static_cast<int>(std::lround(kMaxAimAngle / kSweepStep));
    // Straight up first, then ever wider to both sides: among equal shots the steepest wins.
    for (int i = 0; i <= 2 * steps; ++i) {
        const int k = (i + 1) / 2;
        const float angle = static_cast<float>(i % 2 == 1 ? k : -k) * kSweepStep;
        const Vec2 d = Vec2{0, 1}.rotated(angle);
        const std::optional<AimPreview> seen = preview(d);
        tried.push_back({d, judge(view, d, seen), seen ? view.brickOf(seen->touched) : nullptr});
    }
    const Tried* best = &tried.front();
    for (const Tried& t : tried)
        if (t.worth > best->worth + 1e-9) best = &t;

    c.meant = best->d;
    if (goObvious) {
        if (const SeenBrick* target = obviousTarget(view)) {
            // Of the aims whose ghost ball lands on the target, the one closest to its middle.
            const float toTarget = angleOf(target->centre - view.launch);
            const Tried* onIt = nullptr;
            for (const Tried& t : tried)
                if (t.touched == target &&
                    (!onIt || std::fabs(angleOf(t.d) - toTarget) < std::fabs(angleOf(onIt->d) - toTarget)))
                    onIt = &t;
            if (onIt) {
                c.meant = onIt->d;
                c.obvious = onIt != best;
            }
        }
    }
    const float played = std::clamp(angleOf(c.meant) + error, -kMaxAimAngle - kAimError, kMaxAimAngle + kAimError);
    c.played = Vec2{0, 1}.rotated(played);
    return c;
}

}  // namespace nv
