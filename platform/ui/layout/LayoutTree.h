#pragma once
// The parsed form of a stored layout: plain data, no Qt widgets. The parser produces it, the
// builder turns it into components.
//
// Text syntax (one object per window or component, properties before child objects):
//
//   # a comment runs to the end of the line
//   @TForm1 Form1 {
//       Caption: "Duvor Dored"          string, with \" and \\ escapes
//       Left: 378                       integer, optional leading minus
//       BorderStyle: bsSingle           identifier (also True / False, colour names)
//       BorderIcons: [biSystemMenu, biMinimize]   set of identifiers, possibly empty
//       Font.Height: -11                dotted property names address sub-objects
//       @TImage Image1 {
//           Picture: TBitmap "background.bmp"     picture: kind, then file name
//           OnClick: Image2Click                  event binding by handler name
//       }
//   }

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace layout {

struct Identifier {
    std::string name;
    bool operator==(const Identifier&) const = default;
};

struct IdentifierSet {
    std::vector<std::string> members;
    bool operator==(const IdentifierSet&) const = default;
};

// A picture held in a file beside the layout; `kind` is "TBitmap" or "TIcon".
struct PictureRef {
    std::string kind;
    std::string file;
    bool operator==(const PictureRef&) const = default;
};

using Value = std::variant<std::int64_t, std::string, Identifier, IdentifierSet, PictureRef>;

struct Property {
    std::string name;
    Value value;
    int line = 0;
};

struct Object {
    std::string className;
    std::string name;
    int line = 0;
    std::vector<Property> properties;
    std::vector<Object> children;
};

// A failure to read the text: where, and what was expected.
struct SyntaxError {
    int line = 0;
    std::string message;  // e.g. "Expected ':'"
};

}  // namespace layout
