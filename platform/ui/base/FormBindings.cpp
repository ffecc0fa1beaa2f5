#include "platform/ui/base/FormBindings.h"

#include <algorithm>

namespace builder {
namespace {

template <class Fields>
auto findField(Fields& fields, const std::string& name) {
    return std::find_if(fields.begin(), fields.end(),
                        [&name](const auto& field) { return field.first == name; });
}

}  // namespace

void FormBindings::bindSetter(const std::string& name, FieldSetter setter) {
    if (const auto it = findField(fields_, name); it != fields_.end())
        it->second = std::move(setter);
    else
        fields_.emplace_back(name, std::move(setter));
}

void FormBindings::bindHandler(const std::string& name, TNotifyEvent handler) {
    handlers_[name] = std::move(handler);
}

const TNotifyEvent* FormBindings::findHandler(const std::string& name) const {
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> FormBindings::fieldNames() const {
    std::vector<std::string> names;
    for (const auto& field : fields_) names.push_back(field.first);
    return names;
}

std::vector<std::string> FormBindings::handlerNames() const {
    std::vector<std::string> names;
    for (const auto& handler : handlers_) names.push_back(handler.first);
    return names;
}

bool FormBindings::assignField(const std::string& name, TComponent* component) const {
    const auto it = findField(fields_, name);
    if (it == fields_.end()) return false;
    it->second(component);
    return true;
}

}  // namespace builder
