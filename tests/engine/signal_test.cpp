/*
 * Checks in what order a signal calls its listeners, when a listener stops being called, and what
 * happens when the list changes or the signal is emitted again during an emit. Tests connect
 * lambdas that append to one shared list, emit, and compare that list with the expected calls. A
 * connection belongs to an owner behaviour: disconnect names that owner, and the owner's end
 * removes the connection.
 */
#include "engine/core/signal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

class Listener : public BehaviourOf<Listener> {};

class SignalTest : public ::testing::Test {
protected:
    void SetUp() override { world = test::makeWorld(); }
    Listener* listener(const char* name) { return world->createNode(name)->addComponent<Listener>(); }

    // Members are destroyed in reverse order, so the signal goes first, while the world and the
    // owners still connected to it are alive.
    std::unique_ptr<World> world;
    Signal<std::string, int> said;
    std::vector<std::string> heard;
};

TEST_F(SignalTest, CallsEveryListenerInConnectionOrderWithTheArguments) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    // Connected in the opposite order to their creation, so the result tells connection order from
    // creation order.
    said.connect(b, [this](std::string w, int n) { heard.push_back("b:" + w + std::to_string(n)); });
    said.connect(a, [this](std::string w, int n) { heard.push_back("a:" + w + std::to_string(n)); });
    said.emit("x", 1);
    said.emit("y", 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:x1", "a:x1", "b:y2", "a:y2"}));
}

TEST_F(SignalTest, AListenerEndsWithItsOwner) {
    for (const bool wholeNode : {true, false}) {
        Listener* gone = listener("gone");
        Listener* kept = listener("kept");
        said.connect(gone, [this](std::string, int) { heard.push_back("gone"); });
        said.connect(kept, [this](std::string, int) { heard.push_back("kept"); });
        if (wholeNode)
            world->destroyImmediate(gone->node());
        else
            world->destroy(gone);
        // Removing only the behaviour is deferred, so a frame must pass before the listener is
        // gone.
        world->step(1);
        heard.clear();
        said.emit("", 0);
        EXPECT_EQ(heard, std::vector<std::string>{"kept"}) << (wholeNode ? "node destroyed" : "behaviour destroyed");
        EXPECT_EQ(said.listenerCount(), 1);
        // The signal is shared by both rounds. Left connected, this listener would be heard twice
        // in the second.
        said.disconnect(kept);
        EXPECT_EQ(said.listenerCount(), 0);
    }
}

TEST_F(SignalTest, ListenersMayDisconnectAndConnectDuringAnEmit) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* late = listener("late");
    said.connect(a, [&](std::string, int) {
        heard.push_back("a");
        // The lambda goes on using its captures after this, so the signal must keep the running
        // callable alive until it returns.
        said.disconnect(a);  // itself
        said.disconnect(b);  // one not yet called in this emit
        said.connect(late, [this](std::string, int) { heard.push_back("late"); });
    });
    said.connect(b, [this](std::string, int) { heard.push_back("b"); });
    said.emit("", 0);
    EXPECT_EQ(heard, std::vector<std::string>{"a"}) << "b was cut off; late joins after this emit";
    heard.clear();
    said.emit("", 0);
    EXPECT_EQ(heard, std::vector<std::string>{"late"});
}

TEST_F(SignalTest, ANestedEmitReachesEveryListenerOnce) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    said.connect(a, [&](std::string w, int n) {
        heard.push_back("a" + w);
        if (n > 0) said.emit("inner", n - 1);
    });
    said.connect(b, [this](std::string w, int) { heard.push_back("b" + w); });
    said.emit("outer", 1);
    // The inner emit runs in full inside a's call, so b hears "inner" before "outer". It carries n
    // = 0, which stops a from emitting again.
    EXPECT_EQ(heard, (std::vector<std::string>{"aouter", "ainner", "binner", "bouter"}));
}

}  // namespace
}  // namespace nv
