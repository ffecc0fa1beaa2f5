#pragma once
// The component classes that a stored layout may name, by class name. The framework's own
// classes are registered when the global registry is first used; other libraries add theirs
// with add<T>() before a layout is read.

#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/ui/builder/ClassBinder.h"
#include "platform/ui/controls/TControl.h"

namespace builder {

enum class Kind {
    NonVisual,  // no place in the window, e.g. a timer
    Control,    // a place in the window, released with the controls
    Abstract,   // lends its properties to other classes, never created itself
};

class ClassRegistry {
public:
    // The registry that loadForm uses, holding the framework's classes.
    static ClassRegistry& global();

    // Registers (or replaces) class `name`, created as `T(owner)`; `parent` names a class
    // registered earlier whose properties and events it inherits. TControl descendants are
    // always controls.
    template <class T>
    ClassBinder<T> add(const std::string& name, Kind kind = Kind::NonVisual,
                       const std::string& parent = "");

    const ClassInfo* find(const std::string& name) const;

private:
    ClassInfo& insert(const std::string& name, const std::string& parent);

    std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

template <class T>
ClassBinder<T> ClassRegistry::add(const std::string& name, Kind kind, const std::string& parent) {
    ClassInfo& info = insert(name, parent);
    info.isControl = kind == Kind::Control || std::is_base_of_v<TControl, T>;
    if constexpr (!std::is_abstract_v<T>) {
        if (kind != Kind::Abstract)
            info.create = [](TComponent* owner) { return std::make_unique<T>(owner); };
    }
    return ClassBinder<T>(info);
}

}  // namespace builder
