#pragma once
// Splits stored-layout text into tokens, one at a time. Malformed input never throws: it comes
// back as a token of kind Error whose text is the message, so the parser can report it with its
// line number.

#include <cstddef>
#include <string>
#include <string_view>

namespace layout {

enum class TokenKind {
    At,            // '@', starts an object
    Identifier,    // a name; may contain dots between parts ("Font.Height")
    Integer,       // digits with an optional leading '-'; text holds them as written
    String,        // a quoted string; text holds it with its escapes resolved
    Colon,         // ':'
    LeftBrace,     // '{'
    RightBrace,    // '}'
    LeftBracket,   // '['
    RightBracket,  // ']'
    Comma,         // ','
    End,           // end of the text
    Error,         // text holds the message
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 1;
};

class LayoutLexer {
public:
    explicit LayoutLexer(std::string_view text) : text_(text) {}

    // The next token. After End or Error, every further call returns the same kind again.
    Token next();

private:
    void skipBlanksAndComments();
    Token lexIdentifier();
    Token lexInteger();
    Token lexString();
    Token lexPunctuation();
    Token make(TokenKind kind, std::string text = {}) const;
    Token error(std::string message);
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace layout
