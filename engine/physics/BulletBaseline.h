#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace dash {

/// Boxes in a bare Bullet world, with none of the engine around them: the yardstick against which
/// benchmarks measure what our physics frame costs on top of Bullet itself.
class BulletBaseline {
public:
    struct Box {
        glm::vec3 position{0.f};
        glm::vec3 size{1.f};
        /// Moves by physics (mass 1); otherwise static.
        bool dynamic = false;
        bool trigger = false;
    };

    explicit BulletBaseline(const std::vector<Box>& boxes);
    ~BulletBaseline();
    BulletBaseline(const BulletBaseline&) = delete;
    BulletBaseline& operator=(const BulletBaseline&) = delete;

    /// One fixed physics step, as our world takes it.
    void step();
    /// Where box `index` is now.
    glm::vec3 position(std::size_t index) const;

private:
    struct Scene;
    std::unique_ptr<Scene> scene_;
};

}  // namespace dash
