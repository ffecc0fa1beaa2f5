#pragma once
// What the builder knows of one component class: how to create it, which stored properties it
// takes and which events it raises. A class may name a parent class whose properties and
// events it inherits.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/base/TComponent.h"
#include "platform/ui/layout/LayoutTree.h"

namespace builder {

class PicturesAhead;

// What a property setter may need besides the value.
struct LoadContext {
    QString pictureFolder;
    // Where pictures are decoded while the build goes on; null: each at once. The line and name
    // of the property being read go with each picture, for its failure.
    PicturesAhead* pictures = nullptr;
    int line = 0;
    std::string property;
};

using PropertySetter = std::function<void(TComponent&, const layout::Value&, const LoadContext&)>;
using EventSetter = std::function<void(TComponent&, TNotifyEvent)>;
using Factory = std::function<std::unique_ptr<TComponent>(TComponent* owner)>;

struct ClassInfo {
    std::string name;
    const ClassInfo* parent = nullptr;
    // Empty for a class that only lends its properties to others.
    Factory create;
    // A control is released before the window's non-visual components.
    bool isControl = false;
    std::map<std::string, PropertySetter> properties;
    std::map<std::string, EventSetter> events;

    // Look here, then in the parent classes; nullptr if none has it.
    const PropertySetter* findProperty(const std::string& property) const;
    const EventSetter* findEvent(const std::string& event) const;
    bool inheritsFrom(const std::string& className) const;
};

}  // namespace builder
