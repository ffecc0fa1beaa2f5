/*
 * Builds an object tree from tokens by recursive descent. parse() makes a Parser, whose
 * constructor loads the first token, and run() reads one root object that must be followed by the
 * end of the text. parseObject reads the header and hands over to parseBody, which calls
 * parseProperty for names and parseObject again for children. Each step examines current_ and
 * advances once it has accepted it; a false result passes straight up, so a tree is returned only
 * when complete.
 */
#include "platform/ui/layout/LayoutParser.h"

#include <charconv>
#include <set>
#include <utility>

#include "platform/ui/layout/LayoutLexer.h"

namespace layout {
namespace {

// Recursive descent over the token stream with one token of look-ahead. Each step returns
// false after recording the first error; nothing is thrown.
class Parser {
public:
    explicit Parser(std::string_view text) : lexer_(text) { advance(); }

    ParseResult run();

private:
    bool parseObject(Object& object, int depth);
    bool parseBody(Object& object, int depth);
    bool parseProperty(Object& object, std::set<std::string>& seen);
    bool parseValue(Value& value);
    bool parseInteger(Value& value);
    bool parseSet(Value& value);
    bool expectSimpleName(std::string& name, const char* message);

    void advance() { current_ = lexer_.next(); }
    bool at(TokenKind kind) const { return current_.kind == kind; }
    bool fail(std::string message);

    LayoutLexer lexer_;
    Token current_;
    std::optional<SyntaxError> error_;
};

// The error takes the line of the current token, so callers must fail before advancing past the
// one at fault.
bool Parser::fail(std::string message) {
    // A lexer error explains itself better than what the parser expected in its place.
    if (at(TokenKind::Error)) message = current_.text;
    error_ = SyntaxError{current_.line, std::move(message)};
    return false;
}

ParseResult Parser::run() {
    Object root;
    if (parseObject(root, 1)) {
        if (at(TokenKind::End)) return ParseResult{std::move(root), std::nullopt};
        fail("Expected end of input after the root object");
    }
    return ParseResult{std::nullopt, std::move(error_)};
}

bool Parser::expectSimpleName(std::string& name, const char* message) {
    // The lexer lets identifiers contain dots; this refuses them in class and object names, set
    // members, picture kinds and identifier values. parseProperty reads its name directly, so
    // Font.Height passes there.
    if (!at(TokenKind::Identifier) || current_.text.find('.') != std::string::npos) {
        return fail(message);
    }
    name = std::move(current_.text);
    advance();
    return true;
}

bool Parser::parseObject(Object& object, int depth) {
    if (!at(TokenKind::At)) return fail("Expected an object ('@Class Name {')");
    // The root enters with depth 1. With a limit of 64, level 64 still parses and an '@' at level
    // 65 fails before its names are read.
    if (depth > kMaxNestingDepth) {
        return fail("Objects are nested too deeply (more than " + std::to_string(kMaxNestingDepth) +
                    " levels)");
    }
    object.line = current_.line;
    advance();
    if (!expectSimpleName(object.className, "Expected a class name after '@'")) return false;
    if (!expectSimpleName(object.name, "Expected an object name")) return false;
    if (!at(TokenKind::LeftBrace)) return fail("Expected '{'");
    advance();
    return parseBody(object, depth);
}

bool Parser::parseBody(Object& object, int depth) {
    // One set per object, so a child may reuse its parent's property names.
    std::set<std::string> seen;
    while (!at(TokenKind::RightBrace)) {
        if (at(TokenKind::Identifier)) {
            // Properties first, then children: a property after a child would read as if it
            // belonged to the child, so it is refused rather than guessed at.
            if (!object.children.empty()) {
                return fail("Property '" + current_.text + "' must come before child objects");
            }
            if (!parseProperty(object, seen)) return false;
        } else if (at(TokenKind::At)) {
            // The child is filled in place. The reference from back() stays valid because the
            // recursion adds only to the child's own vectors.
            object.children.emplace_back();
            if (!parseObject(object.children.back(), depth + 1)) return false;
        } else if (at(TokenKind::End)) {
            return fail("Expected '}'");
        } else {
            return fail("Expected a property, an object or '}'");
        }
    }
    advance();
    return true;
}

bool Parser::parseProperty(Object& object, std::set<std::string>& seen) {
    Property property;
    // Moving the text out leaves the token's kind and line intact, and fail() still needs both if
    // the name is a duplicate.
    property.name = std::move(current_.text);
    property.line = current_.line;
    if (!seen.insert(property.name).second) {
        return fail("Duplicate property '" + property.name + "'");
    }
    advance();
    if (!at(TokenKind::Colon)) return fail("Expected ':'");
    advance();
    if (!parseValue(property.value)) return false;
    object.properties.push_back(std::move(property));
    return true;
}

bool Parser::parseValue(Value& value) {
    switch (current_.kind) {
        case TokenKind::Integer:
            return parseInteger(value);
        case TokenKind::String:
            value = std::move(current_.text);
            advance();
            return true;
        case TokenKind::LeftBracket:
            return parseSet(value);
        case TokenKind::Identifier:
            break;
        default:
            return fail("Expected a value");
    }
    // Only the next token shows whether a name stands alone or starts a picture. No property or
    // child begins with a string, so a string here cannot belong to the following item.
    std::string name;
    if (!expectSimpleName(name, "Expected a value")) return false;
    if (at(TokenKind::String)) {
        // A name followed by a string is a picture: its kind, then its file.
        value = PictureRef{std::move(name), std::move(current_.text)};
        advance();
    } else {
        value = Identifier{std::move(name)};
    }
    return true;
}

bool Parser::parseInteger(Value& value) {
    // Refers into current_, so it must not be used once advance() has replaced the token.
    const std::string& digits = current_.text;
    std::int64_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The lexer has already checked the spelling, so what can fail is the range:
    // 9223372036854775807 fits, 9223372036854775808 does not.
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        return fail("Integer out of range");
    }
    value = number;
    advance();
    return true;
}

bool Parser::parseSet(Value& value) {
    advance();  // '['
    IdentifierSet set;
    if (!at(TokenKind::RightBracket)) {
        while (true) {
            std::string member;
            // A name must follow each comma, so [a, ] is an error while [] is an empty set.
            if (!expectSimpleName(member, "Expected a name in the set")) return false;
            set.members.push_back(std::move(member));
            if (at(TokenKind::RightBracket)) break;
            if (!at(TokenKind::Comma)) return fail("Expected ',' or ']'");
            advance();
        }
    }
    advance();  // ']'
    value = std::move(set);
    return true;
}

}  // namespace

ParseResult parse(std::string_view text) {
    Parser parser(text);
    return parser.run();
}

}  // namespace layout
