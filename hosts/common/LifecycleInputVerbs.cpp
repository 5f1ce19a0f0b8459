// Leaving the screen and coming back, as script lines (a window's recording writes them too):
//   T background   the app leaves the screen: the frame is held, sound pauses, kept values are saved
//   T foreground   it is back and goes on where it was
//   T lowmemory    the system is short of memory: kept values are saved
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Lifecycle.h"
#include "hosts/common/InputVerbs.h"

namespace dash {

namespace {

InputVerb lifecycleVerb(const char* name, void (*act)(World&)) {
    return {[name](const std::vector<std::string>& args) -> std::optional<std::string> {
                if (!args.empty()) return std::string(name) + " takes nothing more";
                return std::nullopt;
            },
            [act](World& world, const std::vector<std::string>& /*args*/) { act(world); }};
}

const bool kLifecycleVerbs = (InputVerbs::add("background", lifecycleVerb("background", leaveScreen)),
                              InputVerbs::add("foreground", lifecycleVerb("foreground", returnToScreen)),
                              InputVerbs::add("lowmemory", lifecycleVerb("lowmemory", memoryLow)), true);

}  // namespace

}  // namespace dash
