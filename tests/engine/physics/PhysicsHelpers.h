/*
 * Builds small scenes for the physics tests, runs them frame by frame and records the contacts
 * that objects hear. A test creates boxes or bodies, adds a log to those it watches, runs some
 * seconds and then reads the log's entries in the order they arrived.
 */
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace dash::test {

constexpr float kFrame = 1.f / 60.f;

/// Writes down every contact its object hears; can destroy another object on its first trigger entry.
class PhysicsContactLog : public Behaviour {
    DASH_COMPONENT(PhysicsContactLog, Behaviour)

    struct Heard {
        bool trigger;
        Contact contact;
    };
    std::vector<Heard> heard;
    ObjectRef destroyOnEntry;
    /// Outlives the object: "<object> <- <other's tag>" for each contact.
    std::vector<std::string>* journal = nullptr;

    int count(bool trigger) const {
        int n = 0;
        for (const Heard& each : heard)
            n += each.trigger == trigger ? 1 : 0;
        return n;
    }

protected:
    void onTriggerEntry(const Contact& contact) override {
        heard.push_back({true, contact});
        note(contact);
        // The entry is recorded before the victim is destroyed, so the log still holds the contact
        // that set this off.
        if (Object* victim = destroyOnEntry.get()) world().destroy(*victim);
    }
    void onCollisionEntry(const Contact& contact) override {
        heard.push_back({false, contact});
        note(contact);
    }

private:
    void note(const Contact& contact) {
        if (journal) journal->push_back(object().name() + " <- " + contact.otherTag.name());
    }
};

/// A box collider on a new object at `position`.
inline Object& boxAt(World& world, const std::string& name, const glm::vec3& position, const glm::vec3& size,
                     bool trigger = false) {
    Object& object = world.create(name);
    // The tag equals the name, so tests can recognise the other side of a contact by the name they
    // gave it.
    object.setTag(name);
    object.transform().setPosition(position);
    auto& collider = object.add<BoxCollider>();
    collider.setSize(size);
    collider.setTrigger(trigger);
    return object;
}

/// A unit box that moves by physics.
inline Object& bodyAt(World& world, const std::string& name, const glm::vec3& position,
                      bool trigger = false) {
    Object& object = boxAt(world, name, position, glm::vec3(1.f), trigger);
    object.add<RigidBody>();
    return object;
}

inline void runSeconds(World& world, float seconds) {
    // Adding a half rounds to the nearest frame: 0.5 s gives 30.5, cut to 30. Plain truncation
    // would lose a frame when the product falls just short of a whole number.
    const int frames = static_cast<int>(seconds * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i)
        world.runFrame(kFrame);
}

}  // namespace dash::test
