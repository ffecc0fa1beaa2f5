/*
 * Checks which kind a layout value holds and returns its content, throwing EReadError for another
 * kind instead of converting it. The header's templates build on these functions for enumerations,
 * sets and narrower integers.
 */
#include "platform/ui/builder/ValueReader.h"

namespace builder {

bool readBool(const layout::Value& value) {
    if (const auto* id = std::get_if<layout::Identifier>(&value)) {
        // The spelling must match exactly: "true" ends in the same error as a number would.
        if (id->name == "True") return true;
        if (id->name == "False") return false;
    }
    throw EReadError("expected True or False");
}

std::int64_t readInteger(const layout::Value& value, std::int64_t min, std::int64_t max) {
    const auto* number = std::get_if<std::int64_t>(&value);
    if (!number) throw EReadError("expected an integer");
    // Both bounds are allowed. The header's template passes the limits of its target type, so its
    // cast cannot cut off digits.
    if (*number < min || *number > max) throw EReadError("integer out of range");
    return *number;
}

std::string readString(const layout::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (!text) throw EReadError("expected a string");
    return *text;
}

std::string readIdentifier(const layout::Value& value) {
    const auto* id = std::get_if<layout::Identifier>(&value);
    if (!id) throw EReadError("expected an identifier");
    return id->name;
}

std::vector<std::string> readIdentifierSet(const layout::Value& value) {
    const auto* set = std::get_if<layout::IdentifierSet>(&value);
    if (!set) throw EReadError("expected a set of identifiers");
    return set->members;
}

const layout::PictureRef& readPicture(const layout::Value& value) {
    const auto* picture = std::get_if<layout::PictureRef>(&value);
    if (!picture) throw EReadError("expected a picture");
    // The result refers into the value and must not outlive it.
    return *picture;
}

}  // namespace builder
