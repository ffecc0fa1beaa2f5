#include "platform/ui/builder/ClassInfo.h"

namespace builder {

const PropertySetter* ClassInfo::findProperty(const std::string& property) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        if (const auto it = c->properties.find(property); it != c->properties.end())
            return &it->second;
    }
    return nullptr;
}

const EventSetter* ClassInfo::findEvent(const std::string& event) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        if (const auto it = c->events.find(event); it != c->events.end()) return &it->second;
    }
    return nullptr;
}

bool ClassInfo::inheritsFrom(const std::string& className) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        if (c->name == className) return true;
    }
    return false;
}

}  // namespace builder
