#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <utility>
#include <vector>

namespace dash {

/// Boxes in a bare Bullet world, with none of the engine around them: the yardstick against which
/// benchmarks measure what our physics frame costs on top of Bullet itself.
class BulletBaseline {
public:
    struct Box {
        glm::vec3 position{0.f};
        glm::vec3 size{1.f};
        /// Moves by physics (mass 1); otherwise static, or kinematic (moved by hand).
        bool dynamic = false;
        /// No contact response: it only overlaps.
        bool trigger = false;
        bool kinematic = false;
        float mass = 1.f;
        bool gravity = true;
        /// Bullet's collision group and mask; -1 leaves Bullet's own choice for the kind of body.
        int group = -1;
        int mask = -1;
    };

    explicit BulletBaseline(const std::vector<Box>& boxes = {});
    ~BulletBaseline();
    BulletBaseline(const BulletBaseline&) = delete;
    BulletBaseline& operator=(const BulletBaseline&) = delete;

    /// Adds a box and returns its index, which stays its own until it is removed.
    std::size_t add(const Box& box);
    void remove(std::size_t index);
    /// Puts a kinematic or static box somewhere else, as a game moves it before a step.
    void place(std::size_t index, const glm::vec3& position, const glm::quat& rotation);
    /// A force on a dynamic box for the next step.
    void push(std::size_t index, const glm::vec3& force);

    /// One fixed physics step, as our world takes it.
    void step();
    /// The pairs of boxes (lower index first) that began to overlap in the last step, found as our world
    /// finds them: from the contact manifolds, against the pairs of the step before.
    const std::vector<std::pair<std::size_t, std::size_t>>& entered() const { return entered_; }
    /// Where box `index` is now.
    glm::vec3 position(std::size_t index) const;

private:
    struct Scene;
    void findEntries();

    std::unique_ptr<Scene> scene_;
    std::vector<std::pair<std::size_t, std::size_t>> touching_;
    std::vector<std::pair<std::size_t, std::size_t>> entered_;
};

}  // namespace dash
