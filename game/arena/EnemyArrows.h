#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Registration.h"
#include "game/common/WatchList.h"

namespace dash {

/// Where an enemy stands for the screen: in view, or an arrow at the edge that points its way.
struct EdgeMark {
    bool inView = false;
    /// On the border of the screen's square, -1..1 each way, y up: (1, 0) is the middle of the right edge.
    glm::vec2 edge{0.f};
    /// "Arrow" and the way it points: "ArrowLeft", "ArrowUpRight", ...
    std::string picture;
};

/// Arrows at the screen's edge for the enemies the camera does not see, so that a player who turns
/// knows which way the touch that ends the game is coming from.
class EnemyArrows : public Behaviour {
    DASH_COMPONENT(EnemyArrows, Behaviour)

    /// The camera the player looks through.
    ObjectRef view;
    /// The arrow images, hidden until an enemy needs one; enemies beyond their number get none.
    std::vector<ObjectRef> arrows;

    static void describe(Fields<EnemyArrows>& f) {
        f("view", &EnemyArrows::view)("arrows", &EnemyArrows::arrows);
    }

    /// The arrows' pictures, one per eighth of a turn counter-clockwise from the right.
    static constexpr std::array<const char*, 8> kPointing{"ArrowRight",  "ArrowUpRight",  "ArrowUp",
                                                          "ArrowUpLeft", "ArrowLeft",     "ArrowDownLeft",
                                                          "ArrowDown",   "ArrowDownRight"};

    /// Where a point `inCamera` (camera space: x right, y up, z ahead) shows through a camera of
    /// `fieldOfView` degrees (vertical) on a screen `aspect` wide for each unit of height.
    static EdgeMark edgeMark(glm::vec3 inCamera, float fieldOfView, float aspect);

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    void hideFrom(std::size_t first);

    WatchList enemies_;
};

}  // namespace dash
