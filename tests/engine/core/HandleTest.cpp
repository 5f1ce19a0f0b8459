#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "tests/support/Probe.h"

namespace dash {
namespace {

using test::Probe;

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

TEST(Handle, ASingleInstanceBelongsToItsWorld) {
    World first;
    World second;
    Probe& one = first.create("one").add<Probe>();
    first.setInstance("Probe", &one);
    EXPECT_EQ(first.instance("Probe"), &one);
    EXPECT_EQ(second.instance("Probe"), nullptr);
    first.destroy(one.object());
    EXPECT_EQ(first.instance("Probe"), nullptr) << "a destroyed instance counts as none";
}

}  // namespace
}  // namespace dash
