#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

using test::Probe;

// Records into the journal from inside the frame, to show where timed calls and routines run.
class Stepper : public Behaviour {
    DASH_COMPONENT(Stepper, Behaviour)

    std::vector<std::string>* journal = nullptr;

    void onStart() override {
        callRepeating("tick", 0.f, 1.f, [this] { journal->push_back("timer"); });
        start(Steps());
    }
    void onFrame() override { journal->push_back("frame"); }
    void onLateFrame() override { journal->push_back("late"); }

private:
    Routine Steps() {
        for (;;) {
            co_await nextFrame();
            journal->push_back("routine");
        }
    }
};

TEST(Frame, HooksRunInTheFrameOrder) {
    std::vector<std::string> journal;  // outlives the world, whose end the probes note
    World world;
    Object& object = world.create("Stepper");
    object.add<Stepper>().journal = &journal;
    world.runFrame(1.f / 60.f);
    world.runFrame(1.f / 60.f);
    // Frame 1: start-up queues the timer (due now) and the routine (next frame); frame 2 runs both
    // between the frame and late-frame hooks.
    const std::vector<std::string> expected{"frame", "timer", "late", "frame", "routine", "late"};
    EXPECT_EQ(journal, expected);
}

TEST(Frame, SceneLoadRunsEveryCreationBeforeAnyStart) {
    auto scenes = std::make_shared<SceneList>();
    std::vector<std::string> journal;
    scenes->add("Two", [&journal](World& world) {
        for (const char* name : {"a", "b"}) {
            auto& probe = world.create(name).add<Probe>();
            probe.journal = &journal;
            probe.label = name;
        }
    });
    World world;
    setScenes(world, scenes);
    loadScene(world, "Two");
    EXPECT_TRUE(journal.empty()) << "a load is applied at the next frame, not when asked";
    world.runFrame(1.f / 60.f);
    const std::vector<std::string> expected{"a.create", "a.enable", "b.create", "b.enable", "a.start",
                                            "b.start",  "a.frame",  "b.frame",  "a.late",   "b.late"};
    EXPECT_EQ(journal, expected);
}

class Reader : public Behaviour {
    DASH_COMPONENT(Reader, Behaviour)
    float* seen = nullptr;
    float value = 0.f;
    void onStart() override { *seen = value; }
};

class Adder : public Behaviour {
    DASH_COMPONENT(Adder, Behaviour)
    float* seen = nullptr;
    void onFrame() override {
        if (added) return;
        added = true;
        auto& late = object().add<Reader>();
        late.seen = seen;
        late.value = 5.f;  // written right after adding, before the start-up
    }
    bool added = false;
};

TEST(Frame, BehaviourAddedWhileRunningStartsNextFrameAndSeesFieldsWrittenAfterAdding) {
    World world;
    float seenAtStart = -1.f;
    world.create("adder").add<Adder>().seen = &seenAtStart;
    world.runFrame(0.1f);  // Adder starts, then adds Reader in its frame hook
    EXPECT_EQ(seenAtStart, -1.f) << "the added behaviour waits for the next frame to start";
    world.runFrame(0.1f);
    EXPECT_EQ(seenAtStart, 5.f);
}

TEST(Frame, SwitchedOffBehaviourStopsFrameHooksOnly) {
    std::vector<std::string> journal;  // outlives the world, whose end the probes note
    World world;
    auto& probe = world.create("p").add<Probe>();
    probe.journal = &journal;
    int calls = 0;
    world.runFrame(0.1f);
    probe.callRepeating("count", 0.f, 0.1f, [&calls] { ++calls; });
    journal.clear();
    probe.setEnabled(false);
    test::runFor(world, 1.0, 0.1f);
    EXPECT_EQ(journal, std::vector<std::string>{"probe.disable"})
        << "no frame or late hooks while switched off";
    EXPECT_GE(calls, 10) << "timed calls go on while switched off";
}

TEST(Frame, DestroyedObjectIsGoneAtOnceAndFreedAtTheEndOfTheFrame) {
    std::vector<std::string> journal;  // outlives the world, whose end the probes note
    World world;
    Object& parent = world.create("parent");
    Object& child = world.create("child", &parent);
    auto& probe = child.add<Probe>();
    probe.journal = &journal;
    world.runFrame(0.1f);
    const ObjectRef parentRef = parent.ref();
    const ObjectRef childRef = child.ref();
    world.destroy(parent);
    EXPECT_FALSE(parentRef.alive());
    EXPECT_FALSE(childRef.alive()) << "children go with their parent";
    EXPECT_EQ(world.find("child"), nullptr);
    world.runFrame(0.1f);
    EXPECT_EQ(journal.back(), "probe.destroy");
    EXPECT_EQ(world.objects().size(), 0u);
#ifdef NDEBUG
    // A dead handle never reaches freed memory: a release build logs it and hands out a stand-in (a debug
    // build stops there: Contract tests).
    childRef->setName("still here?");
    EXPECT_NE(world.logLines().back().find("destroyed"), std::string::npos);
#endif
}

}  // namespace
}  // namespace dash

namespace dash {
namespace {

// Notes its turns; can bring another system along from inside its first turn, as the first collider
// made by a contact handler brings physics.
class NotingSystem : public WorldSystem {
public:
    NotingSystem(SystemPhase phase, std::string name, std::vector<std::string>& journal)
        : phase_(phase), name_(std::move(name)), journal_(journal) {}
    SystemPhase phase() const override { return phase_; }
    void simulate(World& world, float) override {
        journal_.push_back(name_ + (world.service<Input>().keyDown("space") ? "+space" : ""));
        if (bring_) world.addSystem(std::move(bring_));
    }
    std::unique_ptr<WorldSystem> bring_;

private:
    SystemPhase phase_;
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST(Frame, SystemsRunInTheirDeclaredPhaseWhateverOrderTheyJoined) {
    std::vector<std::string> journal;
    World world;
    auto animation = std::make_unique<NotingSystem>(SystemPhase::Animation, "animation", journal);
    // Joins while systems run: a later phase takes its turn in that frame, an earlier one the next.
    animation->bring_ = std::make_unique<NotingSystem>(SystemPhase::Physics, "late physics", journal);
    world.addSystem(std::move(animation));
    auto physics = std::make_unique<NotingSystem>(SystemPhase::Physics, "physics", journal);
    physics->bring_ = std::make_unique<NotingSystem>(SystemPhase::Advertising, "ads", journal);
    world.addSystem(std::move(physics));
    world.runFrame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics", "animation", "ads"}));
    journal.clear();
    world.runFrame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics", "late physics", "animation", "ads"}));
}

// Notes what input it sees, from its frame hook and from a click posted by the host.
class InputWitness : public Behaviour {
    DASH_COMPONENT(InputWitness, Behaviour)
    std::vector<std::string>* journal = nullptr;
    void note(const std::string& when) {
        journal->push_back(when + " tilt " + std::to_string(world().service<Input>().tiltX()).substr(0, 3) +
                           (world().service<Input>().keyDown("space") ? " space" : ""));
    }
    void onFrame() override { note("frame"); }
};

TEST(Frame, HostInputReachesTheGameAtTheInputStepOnly) {
    std::vector<std::string> journal;
    World world;
    world.addSystem(std::make_unique<NotingSystem>(SystemPhase::Physics, "physics", journal));
    auto& witness = world.create("witness").add<InputWitness>();
    witness.journal = &journal;
    world.runFrame(0.1f);
    journal.clear();

    // Between frames, as a host reports what the player did, in any order.
    world.service<Input>().pressKey("space");
    world.post([&witness] { witness.note("click"); });
    world.service<Input>().setTiltX(0.5f);
    EXPECT_EQ(world.service<Input>().tiltX(), 0.f) << "nothing reaches the game between frames";
    world.runFrame(0.1f);
    world.runFrame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics", "click tilt 0.5 space", "frame tilt 0.5 space",
                                                 "physics", "frame tilt 0.5"}))
        << "systems before the input step see none of it; a key is down for one frame, a tilt holds";
}

}  // namespace
}  // namespace dash

namespace dash {
namespace {

// A stand-in for physics: each fixed step it notes itself and reports that `a` touched `b`.
class TouchingSystem : public WorldSystem {
public:
    TouchingSystem(std::vector<std::string>& journal, Object& a, Object& b)
        : journal_(journal), a_(a), b_(b) {}
    SystemPhase phase() const override { return SystemPhase::Physics; }
    void fixedStep(World& world) override {
        journal_.push_back("step");
        // The witnesses stand for the colliders: a contact counts while its colliders are live.
        world.reportContact({a_.ref(), a_.components().front()->id(), a_.tag(), b_.ref(),
                             b_.components().front()->id(), b_.tag(), true});
    }

private:
    std::vector<std::string>& journal_;
    Object& a_;
    Object& b_;
};

// Notes its contacts and fixed steps; destroys what it touches when told to.
class StepWitness : public Behaviour {
    DASH_COMPONENT(StepWitness, Behaviour)
    std::vector<std::string>* journal = nullptr;
    bool destroysWhatItTouches = false;
    void onTriggerEntry(const Contact& contact) override {
        journal->push_back(object().name() + " touched " + contact.otherTag.name());
        if (destroysWhatItTouches) world().destroy(contact.other.object());
    }
    void onFixedStep() override { journal->push_back(object().name() + " fixed"); }
    void onFrame() override { journal->push_back(object().name() + " frame"); }
};

TEST(Frame, EachFixedStepDeliversItsContactsThenRunsFixedStepHooksBeforeTheFrameHooks) {
    std::vector<std::string> journal;
    World world;
    Object& a = world.create("a");
    Object& b = world.create("b");
    a.setTag("A");
    b.setTag("B");
    for (Object* each : {&a, &b})
        each->add<StepWitness>().journal = &journal;
    world.runFrame(0.f);  // start-ups; no game time, no step
    journal.clear();
    world.addSystem(std::make_unique<TouchingSystem>(journal, a, b));
    world.runFrame(static_cast<float>(2 * World::kFixedStep));
    const std::vector<std::string> expected{"step",    "a touched B", "b touched A", "a fixed",
                                            "b fixed", "step",        "a touched B", "b touched A",
                                            "a fixed", "b fixed",     "a frame",     "b frame"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.fixedSteps(), 2u);
    journal.clear();
    world.setTimeScale(0.f);
    world.runFrame(static_cast<float>(World::kFixedStep));
    EXPECT_EQ(journal, (std::vector<std::string>{"a frame", "b frame"})) << "frozen time takes no step";
}

TEST(Frame, AnObjectDestroyedByAnEarlierContactHearsNothingMore) {
    std::vector<std::string> journal;
    World world;
    Object& a = world.create("a");
    Object& b = world.create("b");
    auto& first = a.add<StepWitness>();
    first.journal = &journal;
    first.destroysWhatItTouches = true;
    b.add<StepWitness>().journal = &journal;
    world.runFrame(0.f);
    journal.clear();
    world.addSystem(std::make_unique<TouchingSystem>(journal, a, b));
    world.runFrame(static_cast<float>(World::kFixedStep));
    EXPECT_EQ(journal, (std::vector<std::string>{"step", "a touched Untagged", "a fixed", "a frame"}))
        << "b went in a's handler: it hears no contact, and a class that only inherits the hook takes no "
           "step";
}

}  // namespace
}  // namespace dash
