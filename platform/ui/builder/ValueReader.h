#pragma once
// Turns a stored property value into the C++ type that a setter takes. A value of the wrong
// kind raises EReadError with a short reason; the builder adds file, line and property.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/layout/LayoutTree.h"

namespace builder {

// Identifier-to-value table of an enumeration, e.g. {"bsSingle", TFormBorderStyle::bsSingle}.
template <class E>
using EnumTable = std::vector<std::pair<std::string, E>>;

bool readBool(const layout::Value& value);
std::int64_t readInteger(const layout::Value& value, std::int64_t min, std::int64_t max);
std::string readString(const layout::Value& value);
std::string readIdentifier(const layout::Value& value);
std::vector<std::string> readIdentifierSet(const layout::Value& value);
const layout::PictureRef& readPicture(const layout::Value& value);

template <class I>
I readInteger(const layout::Value& value) {
    return static_cast<I>(
        readInteger(value, std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
}

template <class E>
E lookUp(const EnumTable<E>& table, const std::string& name) {
    for (const auto& [n, v] : table) {
        if (n == name) return v;
    }
    throw EReadError("unknown value " + name);
}

template <class E>
E readEnum(const layout::Value& value, const EnumTable<E>& table) {
    return lookUp(table, readIdentifier(value));
}

// A set stored as bits: each member's table value is or-ed in.
template <class E>
unsigned readEnumSet(const layout::Value& value, const EnumTable<E>& table) {
    unsigned bits = 0;
    for (const std::string& member : readIdentifierSet(value))
        bits |= static_cast<unsigned>(lookUp(table, member));
    return bits;
}

}  // namespace builder
