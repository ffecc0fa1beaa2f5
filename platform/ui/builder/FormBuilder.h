#pragma once
// Turns a parsed layout tree into components of a window, using the registered classes and
// joining component and handler names to the window's bindings.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/base/FormBindings.h"
#include "platform/ui/builder/ClassInfo.h"
#include "platform/ui/builder/PicturesAhead.h"

class TForm;

namespace builder {

class ClassRegistry;

class FormBuilder {
public:
    // `fileName` prefixes every error message.
    FormBuilder(TForm& form, const ClassRegistry& registry, std::string fileName,
                LoadContext context);

    // Reads the window's properties and components, scales, runs `afterRead` (if set), then
    // runs the loaded hooks. Pictures are decoded on a thread of their own meanwhile and reach
    // their controls before `afterRead`.
    void build(const layout::Object& root, const std::function<void(TForm&)>& afterRead = {});

private:
    const ClassInfo& formClass(const layout::Object& root) const;
    TComponent& createComponent(const layout::Object& object);
    void bindName(TComponent& component, const layout::Object& object);
    void applyProperties(TComponent& component, const ClassInfo& info,
                         const layout::Object& object);
    void bindEvent(TComponent& component, const EventSetter& setter,
                   const layout::Property& property);
    void readComponents(const layout::Object& root);
    void settlePictures();
    [[noreturn]] void fail(int line, const std::string& message) const;

    TForm& form_;
    const FormBindings& bindings_;
    const ClassRegistry& registry_;
    std::string fileName_;
    LoadContext context_;
    std::vector<TComponent*> created_;
    PicturesAhead pictures_;
};

}  // namespace builder
