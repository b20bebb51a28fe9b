/*
 * Plays keyframe clips on a node and the nodes below it. Starting a clip resolves each track's
 * path once into a binding that holds the target node, its renderable and its rest position, and
 * then applies time 0 at once. After that, each update advances the clock and writes the
 * interpolated values through those bindings. Bindings and tracks are paired by index, so both
 * lists must stay the same length and in the same order.
 */
#include "engine/gfx/animation.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/world.hpp"
#include "engine/gfx/renderable.hpp"

namespace nv {

namespace {
// Walks one path segment per pass, and a child's name wins over its index: "3" first looks for a
// child called 3 and only then takes child number 3. An empty path returns root itself, and a
// segment that matches nothing ends the walk with null.
Node* resolvePath(Node* root, std::string_view path) {
    Node* cur = root;
    while (cur && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        Node* next = nullptr;
        for (const auto& c : cur->children())
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next && !part.empty() &&
            std::all_of(part.begin(), part.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            next = cur->child(std::stoi(std::string(part)));
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}
}  // namespace

Keyframe AnimationTrack::sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            // t now lies between these two keys. With keys at 0.05 and 0.12, t = 0.085 gives u =
            // 0.5, so values 1.06 and 0.97 blend to 1.015.
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            const float u = span > 0 ? (t - a.time) / span : 1.0f;
            Keyframe k;
            k.time = t;
            for (int j = 0; j < 4; ++j) k.v[j] = lerp(a.v[j], b.v[j], u);
            return k;
        }
    return keys.back();
}

float AnimationClip::duration() const {
    // A stated length wins even over later keys: a shorter one cuts them off, a longer one holds
    // the last values until it runs out.
    if (length > 0) return length;
    float d = 0;
    for (const auto& tr : tracks)
        if (!tr.keys.empty()) d = std::max(d, tr.keys.back().time);
    return d;
}

// The copy shares the clips but starts idle: the current clip, bindings and clock are left at
// their defaults, since the bindings point at the original's nodes.
Animation::Animation(const Animation& o)
    : BehaviourOf<Animation>(o), useUnscaledTime(o.useUnscaledTime), playAutomatically(o.playAutomatically),
      clips_(o.clips_) {
    reserveBindings();
}

void Animation::reserveBindings() {
    // Room for the longest clip's tracks now, as the object is made: a first play in the middle of a
    // volley (a brick's first hit) then asks nothing of the heap.
    size_t most = 0;
    for (const auto& c : clips_) most = std::max(most, c->tracks.size());
    bound_.reserve(most);
}

void Animation::addClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) return;
    for (auto& existing : clips_)
        if (existing->name == c->name) {
            // The replaced clip may be freed by the assignment below, so playback of it has to end
            // before current_ dangles.
            if (current_ == existing.get()) current_ = nullptr;
            existing = std::move(c);
            return;
        }
    clips_.push_back(std::move(c));
    reserveBindings();
}

const AnimationClip* Animation::clip(const std::string& name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

bool Animation::play() { return !clips_.empty() && play(clips_.front()->name); }

bool Animation::play(const std::string& name) {
    const AnimationClip* c = clip(name);
    if (!c || !node()) return false;
    // Must be read before current_ changes. If a running offset has moved a node from y 2 to 2.5,
    // binding again would take 2.5 as its rest position.
    const bool restartSame = current_ == c;
    current_ = c;
    time_ = 0;
    if (!restartSame) bind();  // a restart keeps the rest positions taken at the first start
    sample(0);
    return true;
}

void Animation::bind() {
    bound_.clear();
    if (!current_) return;
    for (const auto& tr : current_->tracks) {
        Bound b;
        Node* n = resolvePath(node(), tr.path);
        b.node = NodeRef(n);
        if (n) {
            b.basePosition = n->localPosition();
            b.graphic = Handle<Renderable>(n->getComponent<Renderable>());
        }
        // A track whose path found nothing still gets an entry, which sample() skips, so the
        // indexes stay aligned.
        bound_.push_back(b);
    }
}

void Animation::stop() { current_ = nullptr; }

bool Animation::isPlaying(const std::string& name) const { return current_ && current_->name == name; }

void Animation::sample(float t) {
    if (!current_) return;
    if (bound_.size() != current_->tracks.size()) bind();
    for (size_t i = 0; i < current_->tracks.size(); ++i) {
        const AnimationTrack& tr = current_->tracks[i];
        Node* n = bound_[i].node.get();
        if (!n) continue;
        const Keyframe k = tr.sample(t);
        switch (tr.property) {
            case AnimProperty::LocalScale:
                n->setLocalScale({k.v[0], k.v[1], k.v[2]});
                break;
            case AnimProperty::PositionOffset:
                // The offset is added to the stored rest position, not the current one, so
                // repeated samples do not accumulate.
                n->setLocalPosition(bound_[i].basePosition + Vec3{k.v[0], k.v[1], k.v[2]});
                break;
            case AnimProperty::Color:
                if (Renderable* g = bound_[i].graphic.get()) g->color = {k.v[0], k.v[1], k.v[2], k.v[3]};
                break;
            case AnimProperty::Alpha:
                if (Renderable* g = bound_[i].graphic.get()) g->color.a = k.v[0];
                break;
            case AnimProperty::LocalRotation:
                n->setLocalRotation(k.v[0]);
                break;
        }
    }
}

void Animation::onEnable() {
    if (playAutomatically) play();
}

void Animation::onDisable() { stop(); }

void Animation::update() {
    if (!current_) return;
    time_ += useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    const float d = current_->duration();
    // A loop of zero length skips this branch, because fmod by zero gives NaN, and ends like a
    // one-shot. Otherwise the excess carries over: 1.25 s into a 1.2 s loop continues at 0.05 s.
    if (current_->loop && d > 0) {
        time_ = std::fmod(time_, d);
        sample(time_);
        return;
    }
    if (time_ >= d) {
        // A frame rarely lands exactly on the end, so the final values are applied at d before the
        // clip is dropped.
        sample(d);
        current_ = nullptr;
        return;
    }
    sample(time_);
}

}  // namespace nv
