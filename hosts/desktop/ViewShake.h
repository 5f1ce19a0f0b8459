#pragma once

#include <glm/vec3.hpp>

namespace dash {

/// A short shake of the view: what a vibration looks like where nothing can rumble.
class ViewShake {
public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kAmplitude = 0.12f;

    void start() { left_ = kSeconds; }
    /// Moves the shake on by `dt` real seconds.
    void advance(float dt);
    /// The view's offset now, in the camera's own axes.
    glm::vec3 offset() const { return offset_; }

private:
    float left_ = 0.f;
    float clock_ = 0.f;
    glm::vec3 offset_{0.f};
};

}  // namespace dash
