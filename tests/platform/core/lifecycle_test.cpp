// The order in which the world calls component hooks, and how enabling,
// activation and removal change it.

#include <gtest/gtest.h>

#include <functional>

#include "hook_recorder.hpp"
#include "support/log_capture.hpp"

using pwtest::HookRecorder;
using pwtest::Journal;

namespace {

// Runs an action from inside one of the hooks of a frame.
class FrameAction : public pw::Component {
  public:
    std::function<void()> onFrame;
    std::function<void()> onAfterFrame;

  protected:
    void OnFrame() override {
        // The slot is emptied before the action runs, so an action fires in one frame only, and it
        // could set a follow-up without having it wiped on return.
        if (onFrame) std::exchange(onFrame, nullptr)();
    }
    void OnAfterFrame() override {
        if (onAfterFrame) std::exchange(onAfterFrame, nullptr)();
    }
};

struct LifecycleTest : ::testing::Test {
    pw::World world;
    // Members are destroyed in reverse order, so this pointer goes before the world, whose
    // teardown still calls disable and destroy hooks. The recorders' own shared pointers keep the
    // journal alive for those last notes.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // With an empty filter the recorder notes every hook. The filter is in place from
    // construction, so it already applies to the create and enable notes made while the component
    // is being added.
    pw::Ref<HookRecorder> Add(pw::SceneObject& object, const std::string& name,
                              std::vector<std::string> only = {}) {
        return object.AddComponent<HookRecorder>(journal, name, std::move(only));
    }
    // Hands over the notes made since the last call and leaves the same journal object empty, so
    // the recorders go on writing to it and each check sees new hooks only.
    Journal Take() { return std::exchange(*journal, {}); }
};

TEST_F(LifecycleTest, FirstFramesCallHooksInTheDocumentedOrder) {
    auto object = world.CreateObject("a");
    Add(*object, "a");
    EXPECT_EQ(Take(), (Journal{"a:create", "a:enable"}));

    world.Frame(0.02f);  // one physics step is due at exactly 0.02 s
    EXPECT_EQ(Take(), (Journal{"a:start", "a:physics", "a:frame", "a:after"}));

    world.Frame(0.01f);  // not enough scaled time for a step
    // No start this time: it ran in the first frame and is not repeated.
    EXPECT_EQ(Take(), (Journal{"a:frame", "a:after"}));
}

TEST_F(LifecycleTest, ComponentsOfABuildAreCreatedAfterTheBuilderSetsThemUp) {
    {
        // While this scope is open the create and enable hooks are held back; they run when it
        // closes at the brace below, object by object.
        pw::World::BuildScope build(world);
        auto a = world.CreateObject("a");
        Add(*a, "a");
        auto b = world.CreateObject("b");
        Add(*b, "b");
        EXPECT_TRUE(journal->empty());
    }
    EXPECT_EQ(Take(), (Journal{"a:create", "a:enable", "b:create", "b:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooksAndStartsWhenEnabled) {
    auto object = world.CreateObject("a");
    auto rec = Add(*object, "a");
    rec->only = {"start", "frame", "enable", "disable"};
    rec->SetEnabled(false);
    // Drops what was noted so far: create and enable from before the filter was narrowed, and the
    // disable just caused.
    Take();
    world.Frame(0.01f);
    EXPECT_TRUE(Take().empty());

    rec->SetEnabled(true);
    world.Frame(0.01f);
    // The enable is noted inside SetEnabled, while the start waits for the frame. The after hook
    // runs too but is filtered out.
    EXPECT_EQ(Take(), (Journal{"a:enable", "a:start", "a:frame"}));
    rec->SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"a:disable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyOnFirstActivation) {
    auto parent = world.CreateObject("parent");
    parent->SetActive(false);
    // The child is active itself; only its parent holds it back, so its component gets neither
    // create nor enable yet.
    auto child = world.CreateObject("child", parent);
    Add(*child, "child");
    world.Frame(0.01f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Take(), (Journal{"child:create", "child:enable"}));
    parent->SetActive(false);
    // Switching the parent off again disables the child but does not destroy it.
    EXPECT_EQ(Take(), (Journal{"child:disable"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringAFrameStartsBeforeItsFirstFrameHook) {
    auto driver = world.CreateObject("driver");
    auto action = driver->AddComponent<FrameAction>();
    auto late = world.CreateObject("late");
    late->SetActive(false);
    Add(*late, "late", {"create", "start", "frame", "after"});
    world.Frame(0.01f);
    Take();

    // Activated in the middle of the frame phase: created at once, but its
    // start waits for the next start pass and it misses this frame's hooks
    // until then (the after-frame hook needs a start first).
    action->onFrame = [&] { late->SetActive(true); };
    world.Frame(0.01f);
    EXPECT_EQ(Take(), (Journal{"late:create"}));
    world.Frame(0.01f);
    EXPECT_EQ(Take(), (Journal{"late:start", "late:frame", "late:after"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameWaitsForTheNextFrame) {
    auto driver = world.CreateObject("driver");
    auto action = driver->AddComponent<FrameAction>();
    world.Frame(0.01f);
    // The new recorder joins the very object whose frame hook is running, and still gets no frame
    // hook until its start has run in the next frame.
    action->onFrame = [&] { Add(*driver, "added", {"create", "start", "frame"}); };
    world.Frame(0.01f);
    EXPECT_EQ(Take(), (Journal{"added:create"}));
    world.Frame(0.01f);
    EXPECT_EQ(Take(), (Journal{"added:start", "added:frame"}));
}

TEST_F(LifecycleTest, RemovalHappensAtTheEndOfTheFrameAndEmptiesHandles) {
    auto parent = world.CreateObject("parent");
    auto child = world.CreateObject("child", parent);
    auto rec = Add(*child, "child");
    rec->only = {"frame", "after", "disable", "destroy"};
    auto driver = world.CreateObject("driver");
    auto action = driver->AddComponent<FrameAction>();
    world.Frame(0.01f);
    Take();

    // The request comes in the middle of the frame phase, so the after hook noted below proves
    // that removal waits for the end of the frame.
    action->onFrame = [&] { world.Destroy(parent); };
    world.Frame(0.01f);
    // Still there for the rest of the frame, gone afterwards with its child.
    EXPECT_EQ(Take(), (Journal{"child:frame", "child:after", "child:disable", "child:destroy"}));
    // Handles do not keep their targets alive: those to the parent, its child and the child's
    // component all read as empty now.
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(rec);
    EXPECT_EQ(rec.get(), nullptr);
    // Only the driver is left.
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    auto object = world.CreateObject("a");
    auto first = Add(*object, "first");
    auto second = Add(*object, "second");
    world.Destroy(*first);
    // Destroying a component is also put off to the end of a frame, so one has to run before the
    // handles are checked.
    world.Frame(0.01f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(object->components().size(), 1u);
}

TEST_F(LifecycleTest, TeardownOfTheWorldDisablesAndDestroysEverything) {
    // A journal held outside the inner block, so it can still be read after that world is gone.
    auto j = std::make_shared<Journal>();
    {
        pw::World local;
        local.CreateObject("a")->AddComponent<HookRecorder>(j, "a");
        // Forgets create and enable; what follows comes from the world's destructor alone, with no
        // frame run.
        j->clear();
    }
    EXPECT_EQ(*j, (Journal{"a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, QuitReachesEveryCreatedComponent) {
    Add(*world.CreateObject("a"), "a", {"quit"});
    auto hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    // Added to an object that is already inactive, so its create hook never runs, and quit passes
    // over it.
    Add(*hidden, "never-created", {"quit"});
    world.NotifyQuit();
    EXPECT_EQ(Take(), (Journal{"a:quit"}));
}

TEST_F(LifecycleTest, MessageReachesTheActiveTreeOnly) {
    auto root = world.CreateObject("root");
    auto on = world.CreateObject("on", root);
    auto off = world.CreateObject("off", root);
    for (auto* o : {root.get(), on.get(), off.get()})
        Add(*o, o->name(), {"Ping"});
    // Switched off after its recorder was created, so it is being inactive, not being uncreated,
    // that keeps the message away.
    off->SetActive(false);
    world.CreateObject("plain", root)->AddComponent<FrameAction>();  // no such operation
    world.SendMessageToTree(*root, "Ping");
    EXPECT_EQ(Take(), (Journal{"root:Ping", "on:Ping"}));
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : pw::Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    pwtest::LogCapture log;
    // Added ahead of the recorder, so the recorder's frame note shows that the throw did not cut
    // the frame phase short.
    world.CreateObject("t")->AddComponent<Thrower>();
    Add(*world.CreateObject("a"), "a", {"frame"});
    world.Frame(0.01f);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(Take(), (Journal{"a:frame"}));
}

}  // namespace

namespace {

// Counts an event's raises while it is live, through Listen.
class Listener : public pw::Component {
  public:
    explicit Listener(pw::Event<int>& event) : event_(event) {}
    int heard = 0;

  protected:
    void OnEnable() override {
        // There is no matching call in a disable hook: the subscription ends by itself when the
        // component stops being live. Each enable therefore has to listen again, and the handler
        // can capture this.
        Listen(event_, [this](int n) { heard += n; });
    }

  private:
    pw::Event<int>& event_;
};

// Each way a component stops being live ends what it listened to, so a
// handler never runs for a component that is disabled, inactive or gone.
TEST_F(LifecycleTest, ListeningEndsWhenTheComponentStopsBeingLive) {
    // A local, so it goes before the fixture's world does. The listener keeps a reference to it
    // and is destroyed further down, while the event still exists.
    pw::Event<int> event;
    auto object = world.CreateObject("listener");
    auto listener = object->AddComponent<Listener>(event);
    event.Raise(1);
    EXPECT_EQ(listener->heard, 1);

    listener->SetEnabled(false);
    event.Raise(10);
    EXPECT_EQ(listener->heard, 1);
    listener->SetEnabled(true);  // listens again, once
    event.Raise(100);
    // 1 + 100: the 10 was missed while disabled, and a doubled subscription would have given 201.
    EXPECT_EQ(listener->heard, 101);

    object->SetActive(false);
    event.Raise(1000);
    object->SetActive(true);
    // Exactly one: the subscription from before the deactivation is gone and reactivation added a
    // single new one.
    EXPECT_EQ(event.subscriberCount(), 1u);

    world.Destroy(object);
    // Destroy takes effect at the end of a frame, and the subscription goes with the component.
    world.Frame(0.02);
    EXPECT_EQ(event.subscriberCount(), 0u);
    event.Raise(5);  // nothing left to call
}

}  // namespace
