#include "engine/ui/FirstVisitOnly.h"

#include <memory>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

namespace {

// What has been shown in this world: scene and object names, for as long as the world lives.
class FirstVisits final : public WorldSystem {
public:
    /// Only remembers; it takes no part in the frame's work.
    SystemPhase phase() const override { return SystemPhase::Host; }
    /// True the first time it is asked about this pair.
    bool firstTime(const std::string& scene, const std::string& object) {
        return seen_.insert(scene + '\n' + object).second;
    }

private:
    std::set<std::string> seen_;
};

}  // namespace

void FirstVisitOnly::onCreate() {
    FirstVisits* visits = world().system<FirstVisits>();
    if (visits == nullptr) {
        auto made = std::make_unique<FirstVisits>();
        visits = made.get();
        world().addSystem(std::move(made));
    }
    if (!visits->firstTime(world().sceneName(), object().name())) object().setActive(false);
}

}  // namespace dash
