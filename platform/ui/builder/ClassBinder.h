#pragma once
// Typed, one-line registration of a class's stored properties and events:
//
//   registry.add<TMediaPlayer>("TMediaPlayer", builder::Kind::Control)
//       .property("AutoOpen", &TMediaPlayer::AutoOpen)
//       .property("DeviceType", &TMediaPlayer::DeviceType, deviceTypes);
//
// Data members and setters of type bool (True/False), any integer, std::string, or an
// enumeration with its identifier table are adapted; anything else takes a custom setter.

#include <string>
#include <type_traits>

#include "platform/ui/builder/ClassInfo.h"
#include "platform/ui/builder/ValueReader.h"

namespace builder {

template <class V>
std::remove_cvref_t<V> readAs(const layout::Value& value) {
    using Plain = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<Plain, bool>)
        return readBool(value);
    else if constexpr (std::is_integral_v<Plain>)
        return readInteger<Plain>(value);
    else if constexpr (std::is_same_v<Plain, std::string>)
        return readString(value);
    else
        static_assert(!sizeof(Plain), "give an identifier table or a custom setter");
}

template <class T>
class ClassBinder {
public:
    explicit ClassBinder(ClassInfo& info) : info_(info) {}

    using Custom = std::function<void(T&, const layout::Value&, const LoadContext&)>;

    ClassBinder& property(const std::string& name, Custom setter) {
        info_.properties[name] = [setter](TComponent& c, const layout::Value& v,
                                          const LoadContext& context) {
            setter(dynamic_cast<T&>(c), v, context);
        };
        return *this;
    }

    template <class M>
    ClassBinder& property(const std::string& name, M T::*member) {
        return property(name, [member](T& c, const layout::Value& v, const LoadContext&) {
            c.*member = readAs<M>(v);
        });
    }

    template <class E>
    ClassBinder& property(const std::string& name, E T::*member, EnumTable<E> table) {
        return property(name, [member, table](T& c, const layout::Value& v, const LoadContext&) {
            c.*member = readEnum(v, table);
        });
    }

    template <class V>
    ClassBinder& property(const std::string& name, void (T::*setter)(V)) {
        return property(name, [setter](T& c, const layout::Value& v, const LoadContext&) {
            (c.*setter)(readAs<V>(v));
        });
    }

    template <class E>
    ClassBinder& property(const std::string& name, void (T::*setter)(E), EnumTable<E> table) {
        return property(name, [setter, table](T& c, const layout::Value& v, const LoadContext&) {
            (c.*setter)(readEnum(v, table));
        });
    }

    ClassBinder& event(const std::string& name, TNotifyEvent T::*member) {
        info_.events[name] = [member](TComponent& c, TNotifyEvent handler) {
            dynamic_cast<T&>(c).*member = std::move(handler);
        };
        return *this;
    }

    ClassBinder& event(const std::string& name, void (T::*setter)(TNotifyEvent)) {
        info_.events[name] = [setter](TComponent& c, TNotifyEvent handler) {
            (dynamic_cast<T&>(c).*setter)(std::move(handler));
        };
        return *this;
    }

private:
    ClassInfo& info_;
};

}  // namespace builder
