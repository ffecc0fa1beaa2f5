#include "platform/ui/builder/ClassRegistry.h"

#include "platform/ui/builder/StandardClasses.h"

namespace builder {

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    static const bool registered = (registerStandardClasses(registry), true);
    (void)registered;
    return registry;
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
    const auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

ClassInfo& ClassRegistry::insert(const std::string& name, const std::string& parent) {
    const ClassInfo* parentInfo = parent.empty() ? nullptr : find(parent);
    if (!parent.empty() && !parentInfo)
        throw EReadError("Parent class " + parent + " of " + name + " is not registered");
    // A class registered again is reset in place, so that classes inheriting from it keep a
    // valid parent.
    auto& slot = classes_[name];
    if (!slot) slot = std::make_unique<ClassInfo>();
    *slot = ClassInfo{};
    slot->name = name;
    slot->parent = parentInfo;
    return *slot;
}

}  // namespace builder
