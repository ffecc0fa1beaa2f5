#include "platform/ui/builder/FormBuilder.h"

#include "platform/ui/builder/ClassRegistry.h"
#include "platform/ui/builder/FontWarmUp.h"
#include "platform/ui/controls/TControl.h"
#include "platform/ui/form/TForm.h"

namespace builder {

FormBuilder::FormBuilder(TForm& form, const ClassRegistry& registry, std::string fileName,
                         LoadContext context)
    : form_(form),
      bindings_(form.bindings()),
      registry_(registry),
      fileName_(std::move(fileName)),
      context_(std::move(context)) {
    context_.pictures = &pictures_;
}

void FormBuilder::fail(int line, const std::string& message) const {
    throw EReadError(fileName_ + ":" + std::to_string(line) + ": " + message);
}

void FormBuilder::build(const layout::Object& root, const std::function<void(TForm&)>& afterRead) {
    readComponents(root);
    settlePictures();
    if (afterRead) afterRead(form_);
    // Hooks run in read order with no guard between them: a failure leaves the rest unrun.
    form_.Loaded();
    for (TComponent* component : created_) component->Loaded();
}

// A fault found here is reported after any picture named before it that cannot be read.
void FormBuilder::readComponents(const layout::Object& root) {
    try {
        form_.Name = root.name;
        applyProperties(form_, formClass(root), root);
        {
            // The window's font is the one its scaling measures.
            const FontWarmUp warmUp(form_.Font().toQFont());
            for (const layout::Object& child : root.children) createComponent(child);
        }
        form_.ScaleToScreen();
    } catch (...) {
        settlePictures();
        throw;
    }
}

// A picture's failure is reported as it would have been had it been decoded where it is named.
void FormBuilder::settlePictures() {
    pictures_.finish([this](const PicturesAhead::Failure& failure) {
        try {
            std::rethrow_exception(failure.error);
        } catch (const EReadError& e) {
            fail(failure.line, "Invalid value for " + failure.property + ": " + e.Message());
        }
    });
}

// The root names the window's own class, which need not be registered: its properties are
// those of the most derived registered form class, TForm at least.
const ClassInfo& FormBuilder::formClass(const layout::Object& root) const {
    const ClassInfo* info = registry_.find(root.className);
    if (info && info->inheritsFrom("TForm")) return *info;
    info = registry_.find("TForm");
    if (!info) fail(root.line, "Class TForm not found");
    return *info;
}

TComponent& FormBuilder::createComponent(const layout::Object& object) {
    const ClassInfo* info = registry_.find(object.className);
    if (!info || !info->create) fail(object.line, "Class " + object.className + " not found");
    if (!object.children.empty())
        fail(object.children.front().line, object.name + " cannot hold components");
    if (form_.FindComponent(object.name))
        fail(object.line, "A component named " + object.name + " already exists");
    TComponent& component = *form_.insertComponent(info->create(&form_));
    component.Name = object.name;
    created_.push_back(&component);
    if (auto* control = dynamic_cast<TControl*>(&component)) control->BeginLoading();
    if (info->isControl) form_.InsertControl(&component);
    bindName(component, object);
    applyProperties(component, *info, object);
    return component;
}

// A window that declares fields expects one for each of its components.
void FormBuilder::bindName(TComponent& component, const layout::Object& object) {
    bool assigned = false;
    try {
        assigned = bindings_.assignField(object.name, &component);
    } catch (const EReadError& e) {
        fail(object.line, e.Message());
    }
    if (!assigned && bindings_.hasFields())
        fail(object.line, "Field " + object.name + " not found");
}

void FormBuilder::applyProperties(TComponent& component, const ClassInfo& info,
                                  const layout::Object& object) {
    for (const layout::Property& property : object.properties) {
        if (const EventSetter* event = info.findEvent(property.name)) {
            bindEvent(component, *event, property);
            continue;
        }
        const PropertySetter* setter = info.findProperty(property.name);
        if (!setter)
            fail(property.line,
                 "Property " + property.name + " of " + info.name + " does not exist");
        context_.line = property.line;
        context_.property = property.name;
        try {
            (*setter)(component, property.value, context_);
        } catch (const EReadError& e) {
            fail(property.line, "Invalid value for " + property.name + ": " + e.Message());
        }
    }
}

// The handler is looked up before the event is touched; a timer starts when its handler is
// attached, so that failure is not a layout error and passes through unchanged.
void FormBuilder::bindEvent(TComponent& component, const EventSetter& setter,
                            const layout::Property& property) {
    const auto* name = std::get_if<layout::Identifier>(&property.value);
    if (!name)
        fail(property.line, "Invalid value for " + property.name + ": expected a handler name");
    const TNotifyEvent* handler = bindings_.findHandler(name->name);
    if (!handler) fail(property.line, "Handler " + name->name + " not found");
    setter(component, *handler);
}

}  // namespace builder
