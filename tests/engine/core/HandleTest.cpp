#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

using test::Probe;

// What a release build does with a dead handle; a debug build stops at it (Contract tests).
#ifdef NDEBUG
TEST(Handle, DeadHandlesCarryNoStateFromOneUseToTheNext) {
    World world;
    Ref<Probe> first(world.create("a").add<Probe>());
    Ref<Probe> second(world.create("b").add<Probe>());
    world.destroy(first.object());
    world.destroy(second.object());
    world.runFrame(0.1f);
    ASSERT_FALSE(first.alive());
    first->marker = 7.f;
    EXPECT_EQ(second->marker, 0.f) << "another dead handle of the class";
    first->marker = 7.f;
    EXPECT_EQ(first->marker, 0.f) << "the same dead handle, used again";
    // Two dead handles in one expression both stay valid.
    first->label = second->label + "!";
    EXPECT_EQ(Ref<Probe>()->label, "probe");
}

TEST(Handle, AStandInHandsOutAWorldThatIsNeverTheGames) {
    World world;
    Ref<Probe> gone(world.create("gone").add<Probe>());
    world.destroy(gone.object());
    world.runFrame(0.1f);
    World& standIns = gone.object().world();
    EXPECT_NE(&standIns, &world);
    EXPECT_EQ(&gone->world(), &standIns) << "a detached stand-in component's world";
    EXPECT_EQ(&ObjectRef().object().world(), &standIns) << "a never-set handle's stand-in";
    standIns.log("into the stand-in world");
    standIns.loadScene({0, "Nowhere", [](World&) {}});
    world.runFrame(0.1f);
    EXPECT_EQ(world.sceneName(), "");
    for (const std::string& line : world.logLines())
        EXPECT_EQ(line.find("stand-in"), std::string::npos) << line;
}
#endif

// Removes its own object when created, as a second copy of a single instance does.
class SelfRemover : public Behaviour {
    DASH_COMPONENT(SelfRemover, Behaviour)
    void onCreate() override { world().destroy(object()); }
};

TEST(Handle, AnObjectRemovedByItsCreationHookStartsNothing) {
    std::vector<std::string> journal;
    World world;
    Object& copy = world.create("copy");
    copy.setActive(false);
    auto& sound = copy.add<SoundSource>();  // before the remover: its start must wait for creation
    sound.playOnStart = true;
    copy.add<SelfRemover>();
    copy.add<Probe>().journal = &journal;
    copy.setActive(true);
    EXPECT_EQ(sound.playCount(), 0u);
    world.runFrame(0.1f);  // frees the copy
    EXPECT_TRUE(journal.empty()) << "a behaviour after the remover is never created, enabled or started";
}

TEST(Handle, AWorldsEndRunsTheDestroyHooksOfObjectsNotYetFreed) {
    std::vector<std::string> journal;
    {
        World world;
        Probe& kept = world.create("kept").add<Probe>();
        kept.journal = &journal;
        kept.label = "kept";
        Probe& dying = world.create("dying").add<Probe>();
        dying.journal = &journal;
        dying.label = "dying";
        world.runFrame(0.1f);
        world.destroy(dying.object());
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.destroy", "dying.destroy"}));
}

// Destroys another object when it goes, as a behaviour that cleans up after itself does.
class TakesAlong : public Behaviour {
    DASH_COMPONENT(TakesAlong, Behaviour)
    ObjectRef other;
    void onDestroy() override {
        if (Object* target = other.get()) world().destroy(*target);
    }
};

TEST(Handle, ASceneLoadFreesWhatADestroyHookLeftPending) {
    auto scenes = std::make_shared<SceneList>();
    scenes->add("Scene", [](World& world) {
        Object& parent = world.create("parent");
        world.create("child", &parent).add<Probe>();
        world.create("cleaner").add<TakesAlong>().other =
            world.create("grandchild", parent.children()[0]).ref();
    });
    World world;
    setScenes(world, scenes);
    loadScene(world, "Scene");
    world.runFrame(0.1f);
    world.destroy(*world.find("cleaner"));
    world.runFrame(0.1f);       // frees the cleaner, whose hook destroys the grandchild for the next frame
    loadScene(world, "Scene");  // which unloads the grandchild's tree first
    world.runFrame(0.1f);
    world.runFrame(0.1f);
    EXPECT_EQ(world.objects().size(), 4u) << "the scene again, and nothing of the first";
}

TEST(Handle, AServiceIsMadeOnceAndBelongsToItsWorld) {
    struct Counter {
        int count = 0;
    };
    World first;
    World second;
    EXPECT_EQ(first.findService<Counter>(), nullptr) << "looking does not make one";
    ++first.service<Counter>().count;
    ++first.service<Counter>().count;
    EXPECT_EQ(first.service<Counter>().count, 2);
    EXPECT_EQ(second.findService<Counter>(), nullptr);
}

}  // namespace
}  // namespace dash
