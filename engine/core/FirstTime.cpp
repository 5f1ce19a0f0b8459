#include "engine/core/FirstTime.h"

#include <memory>
#include <set>

#include "engine/core/World.h"

namespace dash {

namespace {

// What has been asked about in this world, for as long as the world lives.
class FirstTimes final : public WorldSystem {
public:
    /// Only remembers; it takes no part in the frame's work.
    SystemPhase phase() const override { return SystemPhase::Host; }
    bool first(const std::string& what) { return seen_.insert(what).second; }

private:
    std::set<std::string> seen_;
};

}  // namespace

bool firstTimeIn(World& world, const std::string& what) {
    FirstTimes* times = world.system<FirstTimes>();
    if (times == nullptr) {
        auto made = std::make_unique<FirstTimes>();
        times = made.get();
        world.addSystem(std::move(made));
    }
    return times->first(what);
}

}  // namespace dash
