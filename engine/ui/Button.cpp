#include "engine/ui/Button.h"

#include "engine/core/Object.h"

namespace dash {

bool Button::click() {
    if (!interactable || !enabled() || !attached() || !object().alive() || !object().activeInHierarchy())
        return false;
    // Copy first: a binding may load a scene or destroy this very button.
    const std::vector<ClickBinding> bindings = onClick;
    for (const ClickBinding& binding : bindings)
        binding.invoke();
    return true;
}

}  // namespace dash
