#pragma once
// Reads stored-layout text (syntax in LayoutTree.h) into a tree of objects. Any text at all may
// be given: a failure is returned as a value, with the line where it was found, never thrown.

#include <optional>
#include <string_view>

#include "platform/ui/layout/LayoutTree.h"

namespace layout {

// Exactly one of the two is set.
struct ParseResult {
    std::optional<Object> root;
    std::optional<SyntaxError> error;
};

// Objects may nest this deep (the root is level 1); deeper text is an error, so that hostile
// input cannot exhaust the stack.
inline constexpr int kMaxNestingDepth = 64;

ParseResult parse(std::string_view text);

}  // namespace layout
