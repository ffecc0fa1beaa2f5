#include "platform/ui/base/TComponent.h"

TComponent::~TComponent() {
    releaseComponentsWhere([](const TComponent&) { return true; });
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (const auto& c : components_) {
        if (c && c->Name == name) return c.get();
    }
    return nullptr;
}
