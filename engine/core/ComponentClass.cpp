/*
 * Keeps the records of component classes and searches them by name, type or descent, in linear
 * walks. Each record is allocated on its own and no method removes one, so a pointer to a record
 * stays valid while the registry grows. Lookups that find nothing answer nullptr and leave the
 * reaction to the caller.
 */
#include "engine/core/ComponentClass.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace dash {

const FieldInfo* ComponentClass::field(std::string_view fieldName) const {
    for (const FieldInfo& info : fields)
        if (info.name == fieldName) return &info;
    return nullptr;
}

const OperationInfo* ComponentClass::operation(std::string_view operationName) const {
    for (const OperationInfo& info : operations)
        if (info.name == operationName) return &info;
    return nullptr;
}

bool ComponentClass::is(std::string_view wanted) const {
    return std::find(lineage.begin(), lineage.end(), wanted) != lineage.end();
}

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so classes can register from static initialisers in any order.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(ComponentClass componentClass) {
    // Holds in release builds too: find() returns the first match, so a second class of that name
    // could never be reached by it.
    DASH_ASSERT(find(componentClass.name) == nullptr, "two component classes share a name: rename one");
    classes_.push_back(std::make_unique<ComponentClass>(std::move(componentClass)));
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
    for (const auto& entry : classes_)
        if (entry->name == name) return entry.get();
    return nullptr;
}

const ComponentClass* ComponentRegistry::find(const std::type_info& type) const {
    for (const auto& entry : classes_)
        if (*entry->type == type) return entry.get();
    return nullptr;
}

namespace detail {
// With B derived from A and both registered, A gives nullptr because B's lineage names it, while B
// gives its own record. The answer covers the classes registered so far; adding a derived class
// later can change it.
const ComponentClass* soleClassOf(const std::type_info& type) {
    const ComponentRegistry& registry = ComponentRegistry::instance();
    const ComponentClass* found = registry.find(type);
    if (!found) return nullptr;
    for (const auto& other : registry.all())
        if (other.get() != found && other->is(found->name)) return nullptr;
    return found;
}
}  // namespace detail

}  // namespace dash
