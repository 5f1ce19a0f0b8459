#include "game/arena/HealthBar.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/look/Camera.h"
#include "engine/look/LiveCameras.h"
#include "game/arena/EnemyHealth.h"

namespace dash {

void HealthBar::onCreate() {
    EnemyHealth* health = object().getInParent<EnemyHealth>();
    if (!health) {
        log("HealthBar: no EnemyHealth on its object or above it; the bar stays as it is");
        return;
    }
    // Tied to this bar: once the bar is gone the enemy's event passes it by.
    health->OnHealthPctChanged.subscribe(*this, [this](float pct) { HandleHealthChange(pct); });
}

void HealthBar::HandleHealthChange(float pct) {
    start(ChangeToPct(pct));
}

void HealthBar::onLateFrame() {
    const Camera* camera = mainCamera(world());
    if (!camera) return;
    // Forward at the camera, then half a turn: the bar's back faces the camera, as its picture expects.
    Transform& placement = object().transform();
    placement.lookAt(camera->object().transform().position());
    placement.rotate({0.f, 1.f, 0.f}, 180.f, Space::Self);
}

Routine HealthBar::ChangeToPct(float pct) {
    // Runs are not cancelled: an earlier one still writes until it ends, and the last one started ends
    // last, so the bar settles at the latest value.
    const float preChange = foregroundImage->fillAmount();
    float elapsed = 0.f;
    while (elapsed < updateSpeedSeconds) {
        elapsed += deltaTime();
        const float t = std::clamp(elapsed / updateSpeedSeconds, 0.f, 1.f);
        foregroundImage->setFillAmount(preChange + (pct - preChange) * t);
        co_await nextFrame();
    }
    foregroundImage->setFillAmount(pct);
}

}  // namespace dash
