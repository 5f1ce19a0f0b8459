#include "engine/core/FirstTime.h"

#include <set>

#include "engine/core/World.h"

namespace dash {

namespace {

// What has been asked about in this world, for as long as the world lives.
class FirstTimes {
public:
    bool first(const std::string& what) { return seen_.insert(what).second; }

private:
    std::set<std::string> seen_;
};

}  // namespace

bool firstTimeIn(World& world, const std::string& what) {
    return world.service<FirstTimes>().first(what);
}

}  // namespace dash
