#include "game/arena/EnemyArrows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/look/Camera.h"
#include "engine/ui/Image.h"
#include "game/arena/EnemyFollow.h"

namespace dash {

namespace {
// Aimed at the enemy's chest, not its feet, so one standing at the bottom edge counts as seen.
constexpr float kChestHeight = 1.f;
// Reference pixels between an arrow's centre and the edge it stands on.
constexpr float kInset = 30.f;
constexpr float kNearest = 0.05f;

float inwards(float edge) {
    if (edge >= 0.999f) return -kInset;
    if (edge <= -0.999f) return kInset;
    return 0.f;
}
}  // namespace

EdgeMark EnemyArrows::edgeMark(glm::vec3 inCamera, float fieldOfView, float aspect) {
    const float tanUp = std::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f);
    const float tanSide = tanUp * std::max(aspect, 0.01f);
    glm::vec2 onScreen{inCamera.x, inCamera.y};
    EdgeMark mark;
    if (inCamera.z > kNearest) {
        onScreen = {inCamera.x / (inCamera.z * tanSide), inCamera.y / (inCamera.z * tanUp)};
        mark.inView = std::abs(onScreen.x) <= 1.f && std::abs(onScreen.y) <= 1.f;
    } else if (std::abs(onScreen.x) + std::abs(onScreen.y) < 1e-4f) {
        onScreen = {0.f, -1.f};  // right behind the camera: down, towards the player's back
    }
    const float reach = std::max(std::abs(onScreen.x), std::abs(onScreen.y));
    mark.edge = onScreen / reach;
    const float turn = std::atan2(mark.edge.y, mark.edge.x) / glm::radians(45.f);
    const int sector = (static_cast<int>(std::lround(turn)) % 8 + 8) % 8;
    mark.picture = kPointing[static_cast<std::size_t>(sector)];
    return mark;
}

void EnemyArrows::onStart() {
    hideFrom(0);
}

void EnemyArrows::hideFrom(std::size_t first) {
    for (std::size_t i = first; i < arrows.size(); ++i)
        if (Object* arrow = arrows[i].get(); arrow && arrow->activeSelf()) arrow->setActive(false);
}

void EnemyArrows::onLateFrame() {
    Object* eye = view.get();
    const Camera* camera = eye ? eye->get<Camera>() : nullptr;
    if (!camera) return hideFrom(0);
    const glm::vec3 from = eye->transform().position();
    const glm::quat back = glm::inverse(eye->transform().rotation());
    // The screen the HUD is drawn on is the one the camera fills: a wider one sees more at its sides.
    const ScreenSize screen = world().service<Input>().screen();
    const float aspect = screen.height > 0
                             ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 450.f / 800.f;
    std::size_t used = 0;
    const auto chases = [](const Object& object) { return object.get<EnemyFollow>() != nullptr; };
    for (const WatchList::Entry& entry : enemies_.look(world(), chases)) {
        Object* enemy = entry.object;
        if (used == arrows.size()) break;
        const EnemyFollow* chase = enemy->get<EnemyFollow>();
        // A dying enemy has stopped chasing and is no threat; the template is never active.
        if (!chase || !chase->enabled() || !enemy->activeInHierarchy()) continue;
        const glm::vec3 chest = enemy->transform().position() + glm::vec3(0.f, kChestHeight, 0.f);
        const EdgeMark mark = edgeMark(back * (chest - from), camera->fieldOfView, aspect);
        if (mark.inView) continue;
        Object* arrow = arrows[used].get();
        Image* picture = arrow ? arrow->get<Image>() : nullptr;
        if (!picture) continue;
        ++used;
        picture->picture = mark.picture;
        picture->anchor = {0.5f + 0.5f * mark.edge.x, 0.5f - 0.5f * mark.edge.y, 0.f};
        picture->offset = {inwards(mark.edge.x), -inwards(mark.edge.y), 0.f};
        if (!arrow->activeSelf()) arrow->setActive(true);
    }
    hideFrom(used);
}

}  // namespace dash
