/*
 * Places colliders in the world as circles or turned boxes, then finds when a moving circle first
 * touches one, how deep a still circle sits in one, and whether two shapes overlap.
 * WorldShape::make() works out the axes, extents and bounds that the tests read. Against a box,
 * the circle's centre is taken into the box's own frame and handled as a point against a box grown
 * by the radius, and the answer is turned back to world space. Nothing is kept between calls.
 */
#include "engine/core/physics_shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nv {
namespace {

// The tests run in double: world coordinates reach a few hundred units and the
// contact has to be found to well under the solver's skin of a thousandth.
struct D2 {
    double x = 0, y = 0;
    D2 operator+(D2 o) const { return {x + o.x, y + o.y}; }
    D2 operator-(D2 o) const { return {x - o.x, y - o.y}; }
    D2 operator*(double s) const { return {x * s, y * s}; }
    double dot(D2 o) const { return x * o.x + y * o.y; }
};
D2 d2(Vec2 v) { return {v.x, v.y}; }
Vec2 f2(D2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
// Zero counts as positive, so a point on a centre line still gets a unit normal.
double sign(double v) { return v < 0 ? -1.0 : 1.0; }

// A box seen from its own frame: centre at the origin, axes along x and y.
struct LocalBox {
    D2 c, ax, ay;
    double hx, hy;
    explicit LocalBox(const WorldShape& s)
        : c(d2(s.center)), ax(d2(s.axisX)), ay(d2(s.axisY)), hx(s.halfExtents.x), hy(s.halfExtents.y) {}
    // Dot products undo the rotation only because the axes are unit length and perpendicular.
    D2 toLocal(D2 p) const {
        const D2 r = p - c;
        return {r.dot(ax), r.dot(ay)};
    }
    D2 toLocalDir(D2 v) const { return {v.dot(ax), v.dot(ay)}; }
    D2 toWorld(D2 p) const { return c + ax * p.x + ay * p.y; }
    D2 toWorldDir(D2 v) const { return ax * v.x + ay * v.y; }
};

// The nearest way out of the box for a local point, as a normal and the closest surface point.
void boxExit(const LocalBox& b, D2 p, D2& normal, D2& surface, double& dist) {
    // Clamping gives the closest point of the box; it differs from p only when p is outside.
    const D2 q{std::clamp(p.x, -b.hx, b.hx), std::clamp(p.y, -b.hy, b.hy)};
    const D2 e = p - q;
    const double d2 = e.dot(e);
    if (d2 > 0) {
        dist = std::sqrt(d2);
        normal = e * (1.0 / dist);
        surface = q;
        return;
    }
    // Inside: leave through the nearest face; the distance is negative.
    const double penX = b.hx - std::abs(p.x), penY = b.hy - std::abs(p.y);
    // With half extents 2 by 1, the point (1.5, 0.2) is 0.5 from the x face and 0.8 from the y
    // face, so it leaves along +x with distance -0.5. Ties go to y.
    if (penX < penY) {
        normal = {sign(p.x), 0};
        surface = {sign(p.x) * b.hx, p.y};
        dist = -penX;
    } else {
        normal = {0, sign(p.y)};
        surface = {p.x, sign(p.y) * b.hy};
        dist = -penY;
    }
}

// First contact of a local point moving by d with a circle of radius r about k.
std::optional<double> sweepPointCircle(D2 p, D2 d, D2 k, double r) {
    // Solves a*t*t + 2*b*t + c = 0 for the earlier root. From x = -5 moving by 10 towards a circle
    // of radius 1 at 0: b = -50, c = 24, a = 100, so t = 24 / (50 + 10) = 0.4, which is x = -1. A
    // zero move has b = 0 and returns before any division.
    const D2 m = p - k;
    const double b = m.dot(d);
    if (b >= 0) return std::nullopt;  // not closing in
    const double c = m.dot(m) - r * r;
    if (c <= 0) return 0.0;
    const double a = d.dot(d);
    const double disc = b * b - a * c;
    if (disc < 0) return std::nullopt;
    // The root in this form does not cancel when the contact is close.
    const double t = c / (-b + std::sqrt(disc));
    if (t > 1) return std::nullopt;
    return t;
}

std::optional<SweepHit> sweepBox(const WorldShape& s, Vec2 pw, float rf, Vec2 dw) {
    const LocalBox b(s);
    const D2 p = b.toLocal(d2(pw)), d = b.toLocalDir(d2(dw));
    const double r = rf;
    D2 n, surf;
    double dist = 0;
    boxExit(b, p, n, surf, dist);
    // Already overlapping: a hit at time 0 blocks only motion further in, so a circle sliding
    // along or moving out can get free.
    if (dist < r) {
        if (n.dot(d) >= 0) return std::nullopt;
        return SweepHit{0, f2(b.toWorldDir(n)), f2(b.toWorld(surf))};
    }
    // Slabs of the box grown by r; a hit in a corner square is refined on the corner's circle.
    const double H[2] = {b.hx + r, b.hy + r};
    const double P[2] = {p.x, p.y}, Dv[2] = {d.x, d.y};
    double tmin = -std::numeric_limits<double>::infinity(), tmax = std::numeric_limits<double>::infinity();
    int axis = -1;
    for (int i = 0; i < 2; ++i) {
        // Moving parallel to this pair of faces: outside them it can never enter, inside them they
        // set no limit on the time.
        if (std::abs(Dv[i]) < 1e-12) {
            if (std::abs(P[i]) >= H[i]) return std::nullopt;
            continue;
        }
        double t1 = (-H[i] - P[i]) / Dv[i], t2 = (H[i] - P[i]) / Dv[i];
        if (t1 > t2) std::swap(t1, t2);
        // The box is entered when the last slab is, so the latest entry wins and its axis names
        // the face.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
    }
    if (tmin > tmax || tmax < 0 || tmin > 1) return std::nullopt;
    // A start inside the grown box that got past the overlap test lies in a corner square, so the
    // start itself picks the corner.
    const D2 q = tmin >= 0 ? p + d * tmin : p;
    D2 corner{sign(q.x) * b.hx, sign(q.y) * b.hy};
    if (tmin >= 0 && axis >= 0) {
        // Half extents 2 by 1, radius 0.5, from (-5, 0) moving by (10, 0): entry at t = 0.25 in
        // (-2.5, 0), within the face's height, so the normal is (-1, 0) and the contact (-2, 0).
        const bool face = axis == 0 ? std::abs(q.y) <= b.hy : std::abs(q.x) <= b.hx;
        if (face) {
            const D2 nl = axis == 0 ? D2{sign(q.x), 0} : D2{0, sign(q.y)};
            const D2 sl = axis == 0 ? D2{sign(q.x) * b.hx, q.y} : D2{q.x, sign(q.y) * b.hy};
            return SweepHit{static_cast<float>(tmin), f2(b.toWorldDir(nl)), f2(b.toWorld(sl))};
        }
    }
    // Missing this circle means missing the box: from a corner square, a face can be reached only
    // through it.
    const auto t = sweepPointCircle(p, d, corner, r);
    if (!t) return std::nullopt;
    const D2 at = p + d * *t;
    const D2 m = at - corner;
    const double ml = std::sqrt(m.dot(m));
    const D2 nl = ml > 0 ? m * (1.0 / ml) : D2{sign(corner.x), 0};
    return SweepHit{static_cast<float>(*t), f2(b.toWorldDir(nl)), f2(b.toWorld(corner))};
}

std::optional<SweepHit> sweepCircleCircle(const WorldShape& s, Vec2 pw, float rf, Vec2 dw) {
    const D2 c = d2(s.center), p = d2(pw), d = d2(dw);
    const double R = static_cast<double>(s.radius) + rf;
    const D2 m = p - c;
    const double mm = m.dot(m);
    if (mm < R * R) {
        const double ml = std::sqrt(mm);
        // Coinciding centres give no direction, so up stands in.
        const D2 n = ml > 0 ? m * (1.0 / ml) : D2{0, 1};
        if (n.dot(d) >= 0) return std::nullopt;
        return SweepHit{0, f2(n), f2(c + n * s.radius)};
    }
    const auto t = sweepPointCircle(p, d, c, R);
    if (!t) return std::nullopt;
    const D2 m2 = p + d * *t - c;
    const double ml = std::sqrt(m2.dot(m2));
    const D2 n = ml > 0 ? m2 * (1.0 / ml) : D2{0, 1};
    return SweepHit{static_cast<float>(*t), f2(n), f2(c + n * s.radius)};
}

// Separating-axis test of two boxes: four candidate axes, strict overlap.
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    const Vec2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    const Vec2 delta = b.center - a.center;
    for (const Vec2 ax : axes) {
        // Half the length of the box's shadow on the axis; a 1 by 1 half-extent box turned 45
        // degrees casts about 1.41.
        const float ra = std::abs(a.axisX.dot(ax)) * a.halfExtents.x + std::abs(a.axisY.dot(ax)) * a.halfExtents.y;
        const float rb = std::abs(b.axisX.dot(ax)) * b.halfExtents.x + std::abs(b.axisY.dot(ax)) * b.halfExtents.y;
        if (std::abs(delta.dot(ax)) >= ra + rb) return false;
    }
    return true;
}

}  // namespace

WorldShape WorldShape::make(ShapeType type, Vec2 offset, float radius, Vec2 size, const ColliderTransform& t) {
    WorldShape s;
    s.type = type;
    const float rad = t.rotationDeg * kDeg2Rad;
    const float c = std::cos(rad), sn = std::sin(rad);
    s.axisX = {c, sn};
    s.axisY = {-sn, c};
    // Scale applies to the offset before rotation, in the collider's own frame.
    const Vec2 local{offset.x * t.scale.x, offset.y * t.scale.y};
    s.center = t.position + s.axisX * local.x + s.axisY * local.y;
    if (type == ShapeType::Circle) {
        // A circle stays round under uneven scale by taking the larger factor: radius 0.5 at scale
        // (2, 3) becomes 1.5.
        s.radius = std::abs(radius) * std::max(std::abs(t.scale.x), std::abs(t.scale.y));
        s.axisX = {1, 0};
        s.axisY = {0, 1};
        s.bounds = {s.center - Vec2{s.radius, s.radius}, s.center + Vec2{s.radius, s.radius}};
    } else {
        // Mirroring scales are made positive, since the clamp in boxExit() needs extents that are
        // not negative.
        s.halfExtents = {std::abs(size.x * t.scale.x) * 0.5f, std::abs(size.y * t.scale.y) * 0.5f};
        // The upright bounds of the turned box: at 90 degrees, half extents 2 by 1 give bounds of
        // 1 by 2.
        const Vec2 e{std::abs(s.axisX.x) * s.halfExtents.x + std::abs(s.axisY.x) * s.halfExtents.y,
                     std::abs(s.axisX.y) * s.halfExtents.x + std::abs(s.axisY.y) * s.halfExtents.y};
        s.bounds = {s.center - e, s.center + e};
    }
    return s;
}

// Takes the radius as it is, without make()'s absolute value, so it must not be negative.
WorldShape WorldShape::circle(Vec2 center, float radius) {
    WorldShape s;
    s.center = center;
    s.radius = radius;
    s.bounds = {center - Vec2{radius, radius}, center + Vec2{radius, radius}};
    return s;
}

// The hit time is a fraction of the whole move d, from 0 to 1.
std::optional<SweepHit> sweepCircle(const WorldShape& s, Vec2 p, float r, Vec2 d) {
    return s.type == ShapeType::Box ? sweepBox(s, p, r, d) : sweepCircleCircle(s, p, r, d);
}

std::optional<Separation> separateCircle(const WorldShape& s, Vec2 pw, float r, float tolerance) {
    if (s.type == ShapeType::Circle) {
        const Vec2 m = pw - s.center;
        const float R = s.radius + r;
        const float ml = m.length();
        // Overlaps no deeper than the tolerance count as apart.
        if (ml >= R - tolerance) return std::nullopt;
        const Vec2 n = ml > 0 ? m / ml : Vec2{0, 1};
        return Separation{n, R - ml, s.center + n * s.radius};
    }
    const LocalBox b(s);
    D2 n, surf;
    double dist = 0;
    boxExit(b, b.toLocal(d2(pw)), n, surf, dist);
    if (dist >= static_cast<double>(r) - tolerance) return std::nullopt;
    // A centre inside the box has a negative distance, so the depth exceeds the radius: 0.5 -
    // (-0.5) = 1.
    return Separation{f2(b.toWorldDir(n)), static_cast<float>(r - dist), f2(b.toWorld(surf))};
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    // The cheap bounds test spares distant pairs the exact one.
    if (!a.bounds.overlaps(b.bounds)) return false;
    if (a.type == ShapeType::Box && b.type == ShapeType::Box) return boxesOverlap(a, b);
    if (a.type == ShapeType::Circle && b.type == ShapeType::Circle) {
        const float R = a.radius + b.radius;
        return (a.center - b.center).lengthSq() < R * R;
    }
    const WorldShape& box = a.type == ShapeType::Box ? a : b;
    const WorldShape& circle = a.type == ShapeType::Box ? b : a;
    // Zero tolerance keeps this strict like the other pairs: shapes that merely touch do not
    // overlap.
    return separateCircle(box, circle.center, circle.radius, 0).has_value();
}

}  // namespace nv
