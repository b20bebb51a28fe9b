/*
 * Plays animation clips on small node trees, steps the world a counted number of frames and reads
 * the animated values back from the nodes. Setup runs inside the scene's callback, which fills
 * pointers the test body then uses. A test starts a clip with play(), and the checks rely on 60
 * steps making one second, so step counts are chosen to land inside a clip or past its end.
 */
#include <gtest/gtest.h>

#include "engine/gfx/animation.hpp"
#include "engine/gfx/animation_clips.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

// A brick with the child layout the hit clip drives: body/face, body/flash (child 3), holder/label.
struct Brick {
    Node* root = nullptr;
    Node* face = nullptr;
    Node* flash = nullptr;
    Node* label = nullptr;
    Animation* anim = nullptr;
};

// Children are created in a fixed order because clips address them by index: Face, Outline, Glow
// and Flash become 0 to 3 under Body. Adding or reordering a child would point the clips at the
// wrong node.
Brick makeBrick(Scene& sc) {
    Brick b;
    b.root = sc.createNode("Brick");
    Node* body = b.root->createChild("Body");
    b.face = body->createChild("Face");
    b.face->setLocalScale({0.83f, 0.83f, 1});
    body->createChild("Outline");
    body->createChild("Glow");
    b.flash = body->createChild("Flash");
    b.flash->addComponent<SpriteRenderer>()->color = Color::white().withAlpha(0);
    Node* holder = b.root->createChild("LabelHolder");
    b.label = holder->createChild("Label");
    b.label->setLocalScale({0.009f, 0.009f, 1});
    b.anim = b.root->addComponent<Animation>();
    b.anim->addClip(animation_clips::brickHit());
    // The path "0/2" is child 2 of child 0, which is Body/Glow here.
    b.anim->addClip(animation_clips::glowPulse("glow", "0/2"));
    return b;
}

TEST(Animation, BrickHitFlashesSquashesAndReturnsToRest) {
    Brick b;
    test::GfxScene s([&](Scene& sc, World&) { b = makeBrick(sc); });
    ASSERT_TRUE(b.anim->play("hit"));
    EXPECT_TRUE(b.anim->isPlaying());
    EXPECT_TRUE(b.anim->isPlaying("hit"));
    s.world.step(3);  // 0.05 s: the squash and the flash
    EXPECT_LT(b.face->localScale().y, 0.83f);
    EXPECT_GT(b.face->localScale().x, 0.83f);
    EXPECT_GT(b.flash->getComponent<SpriteRenderer>()->color.a, 0.3f);
    EXPECT_GT(b.label->localScale().x, 0.009f);
    s.world.step(12);  // past 0.2 s
    EXPECT_FALSE(b.anim->isPlaying());
    EXPECT_FLOAT_EQ(b.face->localScale().x, 0.83f);
    EXPECT_FLOAT_EQ(b.face->localScale().y, 0.83f);
    EXPECT_FLOAT_EQ(b.flash->getComponent<SpriteRenderer>()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(b.label->localScale().x, 0.009f);
}

TEST(Animation, LoopingGlowKeepsPlayingUntilStopped) {
    Brick b;
    test::GfxScene s([&](Scene& sc, World&) { b = makeBrick(sc); });
    Node* glow = b.root->find("Body/Glow");
    glow->addComponent<SpriteRenderer>();
    ASSERT_TRUE(b.anim->play("glow"));
    // The pulse rises and falls, so one sample could catch it at a low point. The largest scale
    // over 150 frames, 2.5 seconds, is kept instead.
    float maxScale = 0;
    for (int i = 0; i < 150; ++i) {
        s.world.step();
        maxScale = std::max(maxScale, glow->localScale().x);
    }
    EXPECT_TRUE(b.anim->isPlaying("glow"));
    EXPECT_GT(maxScale, 1.3f);
    b.anim->stop();
    EXPECT_FALSE(b.anim->isPlaying());
    EXPECT_FALSE(b.anim->play("missing"));
}

TEST(Animation, ARotationTrackTurnsItsNodeAndHoldsTheLastKey) {
    Node* pointer = nullptr;
    Animation* anim = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        pointer = sc.createNode("Pointer");
        anim = pointer->addComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "swing";
        // The empty path targets the node that holds the Animation. The keys run from -20 degrees
        // at 0 s to 30 at 0.5 s.
        clip->tracks.push_back({"", AnimProperty::LocalRotation, {{0, {-20}}, {0.5f, {30}}}});
        anim->addClip(clip);
    });
    ASSERT_TRUE(anim->play("swing"));
    // The first key is applied by play() itself, before any step.
    EXPECT_FLOAT_EQ(pointer->localRotation(), -20.0f);
    s.world.step(15);  // a quarter of a second: half way
    // Half way is -20 + 50 / 2 = 5. At an even speed one frame turns about 1.7 degrees, so the
    // tolerance catches a clip that is a frame off.
    EXPECT_NEAR(pointer->localRotation(), 5.0f, 0.5f);
    s.world.step(30);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(pointer->localRotation(), 30.0f);
}

TEST(Animation, CopiesPlayOnTheirOwnChildren) {
    Brick b;
    Node* copy = nullptr;
    test::GfxScene s([&](Scene& sc, World& w) {
        b = makeBrick(sc);
        copy = w.instantiate(*b.root, nullptr);
    });
    auto* anim = copy->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->play("hit"));
    s.world.step(3);
    // The copy's face is squashed while the original's keeps its rest scale, so the copied clip
    // must have found its targets under the copy.
    EXPECT_LT(copy->find("Body/Face")->localScale().y, 0.83f);
    EXPECT_FLOAT_EQ(b.face->localScale().y, 0.83f);
}

}  // namespace
}  // namespace nv
