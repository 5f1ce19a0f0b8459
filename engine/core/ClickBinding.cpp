/*
 * Resolves a binding's handles at the moment of the click, then either switches an object or calls
 * a component's operation by name.
 */
#include "engine/core/ClickBinding.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dash {

void ClickBinding::invoke() const {
    Object* object = target.objectRef().get();
    World* world = target.objectRef().world();
    // The world comes from the handle, not the object, so a target that is gone can still be
    // logged; a handle without a world stays silent.
    auto report = [&](const std::string& why) {
        if (world) world->log("click on " + operation + " did nothing: " + why);
    };
    if (!object) return report("its target is gone");
    if (target.componentId() == 0) {
        if (operation != kSetActive) return report("an object binding must be SetActive");
        // An argument that holds no bool counts as true, so such a binding shows the object.
        const bool* active = std::get_if<bool>(&argument);
        object->setActive(active ? *active : true);
        return;
    }
    Component* component = object->component(target.componentId());
    if (!component) return report("its component is gone");
    const OperationInfo* info = component->componentClass().operation(operation);
    if (!info) return report(component->componentClass().name + " has no such operation");
    info->call(*component, argument);
}

}  // namespace dash
