#pragma once
// A named part of a window. A component owns the components created with it as owner and
// releases them when it is destroyed, the last created first.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/base/TObject.h"

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner = nullptr) : owner_(owner) {}
    ~TComponent() override;

    std::string Name;

    TComponent* Owner() const { return owner_; }

    // Runs once the whole stored layout has been read, in read order.
    virtual void Loaded() {}

    // Takes ownership; components keep the order in which they were inserted.
    template <class T>
    T* insertComponent(std::unique_ptr<T> component) {
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    TComponent* FindComponent(std::string_view name) const;

protected:
    // Destroys, last inserted first, the owned components for which `select` is true.
    template <class Select>
    void releaseComponentsWhere(Select select) {
        for (auto i = components_.size(); i-- > 0;) {
            if (components_[i] && select(*components_[i])) components_[i].reset();
        }
    }

private:
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> components_;
};
