#pragma once
// What a window's stored layout is joined to by name: the fields that receive its components
// and the handlers that its events run. The window's class fills it before the layout is read;
// the builder sets each created component's field and looks up each event's handler.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/base/TComponent.h"

namespace builder {

class FormBindings {
public:
    // When the builder creates a component of this name, `field` is set to it. Binding a
    // name again replaces the earlier field in its place.
    template <class T>
    void bindField(const std::string& name, T*& field);
    void bindHandler(const std::string& name, TNotifyEvent handler);

    // nullptr for a name that no handler was bound to.
    const TNotifyEvent* findHandler(const std::string& name) const;
    // Field names in the order they were first bound; handler names in name order.
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> handlerNames() const;

    // A window that binds fields expects one for each of its components.
    bool hasFields() const { return !fields_.empty(); }
    // Sets the field bound to `name`; false if there is none. EReadError on a type mismatch.
    bool assignField(const std::string& name, TComponent* component) const;

private:
    using FieldSetter = std::function<void(TComponent*)>;
    void bindSetter(const std::string& name, FieldSetter setter);

    std::vector<std::pair<std::string, FieldSetter>> fields_;
    std::map<std::string, TNotifyEvent> handlers_;
};

template <class T>
void FormBindings::bindField(const std::string& name, T*& field) {
    bindSetter(name, [&field, name](TComponent* component) {
        auto* typed = dynamic_cast<T*>(component);
        if (!typed) throw EReadError("Component " + name + " does not match the type of its field");
        field = typed;
    });
}

}  // namespace builder
